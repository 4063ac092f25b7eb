// The tool's kernel compile driver: builds the kernels of OpenCL binaries
// for one flow. The build flows only construct it; build_ip also asks
// compile() whether the build succeeded.
#pragma once

#include "HPICTypes.h"

#include <string>
#include <vector>

class HPIClBinary;

class HPIKernelCompileMain {
public:
  HPIKernelCompileMain(HPICTypes::CompilerFlowType kind, std::vector<HPIClBinary *> binaries);
  HPIKernelCompileMain(HPICTypes::CompilerFlowType kind, HPIClBinary *binary);
  ~HPIKernelCompileMain();
  HPIKernelCompileMain(const HPIKernelCompileMain &) = delete;
  HPIKernelCompileMain &operator=(const HPIKernelCompileMain &) = delete;

  // True when the build of every binary succeeded; otherwise false, with
  // the reason in getFailureReason().
  bool compile();
  const std::string &getFailureReason() const { return mFailureReason; }

private:
  HPICTypes::CompilerFlowType mKind;
  std::vector<HPIClBinary *> mBinaries;
  std::string mFailureReason;
};
