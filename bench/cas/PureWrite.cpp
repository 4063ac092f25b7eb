// cas_pure_write SRC DST: the baseline of the cas-write benchmark. Reads
// every file of SRC whole, then writes the same bytes to files of the same
// names in DST, one write each.
#include "PureWrite.h"

#include <cstdio>

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cas_pure_write SRC DST\n");
    return 2;
  }
  return pure_write::writeFolder(pure_write::readFolder(argv[1]), argv[2], "cas_pure_write") ? 0 : 1;
}
