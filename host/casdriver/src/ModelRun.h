#pragma once

#include <string>
#include <vector>

namespace synth {
class Design;
}

namespace casdriver {

struct ModelFile {
  std::string name; // file name inside the output folder
  std::string text;
  std::string where; // the place in the design file of what names it ("/functions/1/name"); empty: none
};

struct WriterFlags {
  bool dataflow = false;
  bool debug = false;
  bool monitor = false;
  unsigned waitUnit = 1;
};

// Whether this build carries the model writer.
bool haveModelWriter();

// Runs one writer per function, callees before callers and the top last,
// with one counter-name list for the design, and returns the files to
// write: each function's "<name>.cas.h", the top's "<name>.tcl" and
// "header.cas.h". Throws synth::DesignError, its place a JSON pointer into
// the design file, when two functions would write the same file or a
// function cannot be modelled, and std::runtime_error when the build has no
// writer.
std::vector<ModelFile> writeModels(const synth::Design &design, const WriterFlags &flags);

} // namespace casdriver
