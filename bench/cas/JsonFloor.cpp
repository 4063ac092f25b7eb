// cas_json_floor DESIGN SRC DST: the floor of any loader and writer in the
// cas-write benchmark. Parses the design file with simdjson into its
// document tree, then does what cas_pure_write does.
#include "PureWrite.h"

#include <simdjson.h>

#include <cstdio>

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: cas_json_floor DESIGN SRC DST\n");
    return 2;
  }
  simdjson::dom::parser parser;
  simdjson::dom::element design;
  if (const auto error = parser.load(argv[1]).get(design)) {
    std::fprintf(stderr, "cas_json_floor: %s: %s\n", argv[1], simdjson::error_message(error));
    return 1;
  }
  return pure_write::writeFolder(pure_write::readFolder(argv[2]), argv[3], "cas_json_floor") ? 0 : 1;
}
