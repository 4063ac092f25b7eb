// The tool's verifier: runs a flow's built host program in its build
// folder. The program gets the words of the args text as its argv, and in
// its environment KELQ_FLOW (cpu, hardware or system), KELQ_EMCONFIG (the
// emulation configuration, in emulation) and KELQ_BINARY_COUNT with
// KELQ_BINARY_1 ... KELQ_BINARY_<n> (the binaries' files). Its output goes
// to run.log beside it, and to Tcl's stdout unless quiet, both up to the
// parameter "verifier.maxLogBytes" (the rest is dropped with a warning). A
// run longer than the parameter "verifier.timeLimit" (seconds) is ended
// with its process group.
#pragma once

#include "HPICTypes.h"

#include <string>

class HPIClBinary;

class HPIVerifier {
public:
  HPIVerifier();
  ~HPIVerifier();

  // Runs the host program of the open solution for the flow, with the
  // given binary or, for null, all binaries of the solution. debug runs it
  // under gdb. True on success; HEXError when the program is not built,
  // cannot start, exits with a non-zero status, dies or runs out of time.
  bool run(HPICTypes::CompilerFlowType kind, HPIClBinary *binary, bool quiet, const std::string &args, bool debug);

  // The output log of the last run.
  const std::string &getLogPath() const { return mLogPath; }

private:
  std::string mLogPath;
};
