#include "HPIKernelCompileMain.h"

#include <utility>

HPIKernelCompileMain::HPIKernelCompileMain(HPICTypes::CompilerFlowType kind,
                                           std::vector<HPIClBinary *> binaries)
    : mKind(kind), mBinaries(std::move(binaries)) {}

HPIKernelCompileMain::HPIKernelCompileMain(HPICTypes::CompilerFlowType kind, HPIClBinary *binary)
    : HPIKernelCompileMain(kind, std::vector<HPIClBinary *>{binary}) {}

HPIKernelCompileMain::~HPIKernelCompileMain() = default;

bool HPIKernelCompileMain::compile() {
  mFailureReason = "the kernel compiler is not built yet";
  return false;
}
