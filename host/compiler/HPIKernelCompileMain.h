// The tool's kernel compile driver: builds OpenCL binaries for one flow.
// The constructor does the build: each kernel of a binary's compute units
// is checked for its sources (the compile step), then the binary's manifest
// (device, kernels, compute units) is written as the built binary into its
// build folder (the link step). The build flows only construct it for a
// list of binaries, which tries every binary and then throws HEXError with
// the reasons when any was not built (a binary without any device aside:
// the flows check the device themselves). build_ip constructs it for one
// binary, which never throws for a failed build, and asks compile().
#pragma once

#include "HPICTypes.h"

#include <map>
#include <string>
#include <vector>

class HPIClBinary;
class HPIKernel;

class HPIKernelCompileMain {
public:
  HPIKernelCompileMain(HPICTypes::CompilerFlowType kind, std::vector<HPIClBinary *> binaries);
  HPIKernelCompileMain(HPICTypes::CompilerFlowType kind, HPIClBinary *binary);
  ~HPIKernelCompileMain();
  HPIKernelCompileMain(const HPIKernelCompileMain &) = delete;
  HPIKernelCompileMain &operator=(const HPIKernelCompileMain &) = delete;

  // True when the build of every binary succeeded and its file is in
  // place; otherwise false, with the reason in getFailureReason().
  bool compile();
  const std::string &getFailureReason() const { return mFailureReason; }
  // The built file of each binary that succeeded, in the given order.
  const std::vector<std::string> &getBuiltFiles() const { return mBuiltFiles; }

private:
  // With "compiler.enableDremcRuns" true the two steps of a build are runs
  // of the flow: a compile run per kernel around compileKernel, and a link
  // run per binary (its kernels' runs as parents) around linkBinary.
  void buildAll();
  void buildBinary(HPIClBinary *binary);
  // The compile step of one kernel: the empty text, or why it failed.
  std::string compileKernel(const HPIKernel *kernel);
  // The link step: writes the binary's manifest. The empty text, or why
  // it failed.
  std::string linkBinary(HPIClBinary *binary, const std::vector<const HPIKernel *> &kernels);
  void fail(HPIClBinary *binary, const std::string &reason);

  HPICTypes::CompilerFlowType mKind;
  std::vector<HPIClBinary *> mBinaries;
  // A kernel shared by several binaries is compiled once per driver.
  std::map<const HPIKernel *, std::string> mKernelResults;
  std::vector<std::string> mBuiltFiles;
  std::string mFailureReason;
  // The reasons of the binaries that were not built, but for a missing
  // device; mNoDevice marks that reason for fail().
  std::vector<std::string> mBuildFailures;
  bool mNoDevice = false;
};
