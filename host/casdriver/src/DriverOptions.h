#pragma once

#include <optional>
#include <string>

namespace casdriver {

struct DriverOptions {
  std::string designFile;
  std::string outDir;
  // Unset: the design file's own setting.
  std::optional<bool> dataflow, debug, monitor;
  std::optional<unsigned> waitUnit;
  bool list = false; // print the files written
};

// Parses the command line. Returns nothing after printing help (or an
// error, with ok false) for the caller to exit.
std::optional<DriverOptions> parseDriverOptions(int argc, char **argv, bool &ok);

} // namespace casdriver
