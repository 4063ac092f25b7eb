/*
 * Checks the source files of the kernels and writes a JSON manifest as the built binary. Both
 * constructors run buildAll, which takes the binaries one by one through buildBinary:
 * compileKernel for a kernel not seen before, then linkBinary, with fail() as the exit for a
 * problem in either. Kernel results are kept in mKernelResults across the binaries of one driver.
 * linkBinary passes fail() a hint through mNoDevice, so fail() has to run before the next binary
 * is linked. compile() builds nothing: it reports what the constructor left behind.
 */
#include "HPIKernelCompileMain.h"

#include "ComMsgMgr.h"
#include "HADAFileSet.h"
#include "HDDASrcFile.h"
#include "HDDASrcFileType.h"
#include "HEXError.h"
#include "HPIBuildFiles.h"
#include "HPIClBinary.h"
#include "HPIComputeUnit.h"
#include "HPIDremcRuns.h"
#include "HPIExpRun.h"
#include "HPIKernel.h"
#include "HPIPathMgr.h"
#include "HPIProject.h"
#include "HPLPlatform.h"
#include "HVEXAPlatformUtils.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <algorithm>
#include <memory>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The source types a kernel of each kind is built from, and the one of
// them it cannot do without.
struct KernelSources {
  std::vector<int> accepted;
  int required;
  const char *label;
};

KernelSources sourcesOf(HPIKernel::KType type) {
  switch (type) {
  case HPIKernel::KT_C:
    return {{HDDATypes::SFT_CSource, HDDATypes::SFT_CHeader}, HDDATypes::SFT_CSource, "C/C++ source"};
  case HPIKernel::KT_CLC:
    return {{HDDATypes::SFT_OpenCL, HDDATypes::SFT_CHeader}, HDDATypes::SFT_OpenCL, "OpenCL C source"};
  case HPIKernel::KT_IP:
    return {{HDDATypes::SFT_KPQContainer}, HDDATypes::SFT_KPQContainer, "kernel object container"};
  default:
    break;
  }
  // The empty list lets no file through in kernelSourcePaths, and a file without a type never
  // counts in compileKernel, so a kernel of another kind is not matched by its untyped files.
  return {{}, -1, "source"};
}

// The kernels of a binary's compute units, each once, in the order of
// their first compute unit.
std::vector<const HPIKernel *> kernelsOf(const std::vector<HPIComputeUnit *> &units) {
  // Units without a kernel are skipped. Units of kernels A, B, A give A, B; the linear search
  // keeps that order, which is also the order of the manifest.
  std::vector<const HPIKernel *> out;
  for (const HPIComputeUnit *unit : units)
    if (unit->getKernel() && std::find(out.begin(), out.end(), unit->getKernel()) == out.end())
      out.push_back(unit->getKernel());
  return out;
}

std::vector<std::string> kernelSourcePaths(const HPIKernel *kernel) {
  std::vector<std::string> out;
  // A kernel without a file set gives an empty list here; compileKernel refuses such a kernel, so
  // it does not reach the link step.
  if (!kernel->getFileSet())
    return out;
  const KernelSources wanted = sourcesOf(kernel->getKernelType());
  for (HDDASrcFile *file : HSTCollect(kernel->getFileSet()->createSrcFileIter(nullptr))) {
    const int type = file->getFileType() ? file->getFileType()->getId() : -1;
    if (std::find(wanted.accepted.begin(), wanted.accepted.end(), type) != wanted.accepted.end())
      out.push_back(file->getName());
  }
  return out;
}

// The device a binary is built for: its own target, else the solution's.
const HPLPlatform *deviceOf(const HPIClBinary *binary) {
  // A target that is set but not found does not fall back to the solution's device: the null goes
  // to linkBinary, which fails the binary.
  if (!binary->getTarget().empty())
    return HVEXAPlatformUtils::getPlatformByVBNV(binary->getTarget());
  return binary->getProject()->getHwPlatform();
}

} // namespace

HPIKernelCompileMain::HPIKernelCompileMain(HPICTypes::CompilerFlowType kind, std::vector<HPIClBinary *> binaries)
    : mKind(kind), mBinaries(std::move(binaries)) {
  buildAll();
  // The flows take a constructed driver for a finished build: a binary
  // that was not built fails the step. A binary without any device is left
  // to the flow's own device check.
  if (mBuildFailures.empty())
    return;
  // Throwing from the constructor leaves no driver object, so the reasons must travel in the
  // exception, one per line. Files already written for the binaries that did build stay on disk.
  std::string text = mBuildFailures.front();
  for (std::size_t i = 1; i < mBuildFailures.size(); ++i)
    text += "\n" + mBuildFailures[i];
  throw HEXError(text);
}

HPIKernelCompileMain::HPIKernelCompileMain(HPICTypes::CompilerFlowType kind, HPIClBinary *binary)
    : mKind(kind), mBinaries{binary} {
  buildAll();
}

void HPIKernelCompileMain::buildAll() {
  for (HPIClBinary *binary : mBinaries)
    if (binary)
      buildBinary(binary);
}

HPIKernelCompileMain::~HPIKernelCompileMain() = default;

// A failure is remembered: once mFailureReason is set, later calls return false without looking at
// the disk again. It is also set for a binary without a device, although the list constructor does
// not throw for that.
bool HPIKernelCompileMain::compile() {
  if (!mFailureReason.empty())
    return false;
  std::error_code ec;
  for (const std::string &file : mBuiltFiles)
    if (!fs::is_regular_file(file, ec)) {
      mFailureReason = "The built OpenCL binary '" + file + "' is missing";
      return false;
    }
  return true;
}

void HPIKernelCompileMain::buildBinary(HPIClBinary *binary) {
  // Checked before any run is created and before linkBinary, which asks HPIPathMgr for the word of
  // the flow.
  if (mKind != HPICTypes::CFT_CpuEmulation && mKind != HPICTypes::CFT_HardwareEmulation &&
      mKind != HPICTypes::CFT_System)
    return fail(binary, "unknown compiler flow " + std::to_string(static_cast<int>(mKind)));
  const std::vector<HPIComputeUnit *> units = HSTCollect(binary->createComputeUnitIter());
  const std::vector<const HPIKernel *> kernels = kernelsOf(units);
  // With runs kept, each kernel's compile and the binary's link are runs:
  // the link run waits for the compile runs, its parents.
  const std::string runFlow = HPIDremcRuns::isEnabled() ? HPIDremcRuns::flowWord(mKind) : "";
  HPIExpRun *linkRun = runFlow.empty() ? nullptr : HPIDremcRuns::updateLinkRun(*binary, runFlow);
  if (linkRun)
    linkRun->setQueued();
  for (const HPIKernel *kernel : kernels) {
    // The result is stored whether good or bad. When two binaries share a kernel that fails, the
    // second one fails with the same text, without another check and without another compile run.
    auto known = mKernelResults.find(kernel);
    if (known == mKernelResults.end()) {
      HPIRunStep step(runFlow.empty() ? nullptr : HPIDremcRuns::updateKernelRun(*kernel, runFlow));
      known = mKernelResults.emplace(kernel, compileKernel(kernel)).first;
      if (known->second.empty())
        step.succeed();
    }
    if (!known->second.empty()) {
      // linkStep does not exist yet at this point, so the queued link run has to be finished by
      // hand, or it would be left queued.
      if (linkRun)
        linkRun->setFinished(false);
      return fail(binary, known->second);
    }
  }
  HPIRunStep linkStep(linkRun);
  const std::string problem = linkBinary(binary, kernels);
  if (!problem.empty())
    return fail(binary, problem);
  linkStep.succeed();
}

std::string HPIKernelCompileMain::compileKernel(const HPIKernel *kernel) {
  const KernelSources wanted = sourcesOf(kernel->getKernelType());
  // Headers are accepted but are not enough: a KT_C kernel holding only SFT_CHeader files leaves
  // this false and fails.
  bool hasRequired = false;
  if (kernel->getFileSet())
    for (HDDASrcFile *file : HSTCollect(kernel->getFileSet()->createSrcFileIter(nullptr)))
      hasRequired |= file->getFileType() && file->getFileType()->getId() == wanted.required;
  if (!hasRequired)
    return "kernel '" + kernel->getName() + "' has no " + wanted.label + " file";
  std::error_code ec;
  // Only files of an accepted type are tested. A file of another type may be missing without
  // failing the kernel, and it is not listed in the manifest either.
  for (const std::string &path : kernelSourcePaths(kernel))
    if (!fs::is_regular_file(path, ec))
      return "source file '" + path + "' of kernel '" + kernel->getName() + "' does not exist";
  return std::string();
}

std::string HPIKernelCompileMain::linkBinary(HPIClBinary *binary, const std::vector<const HPIKernel *> &kernels) {
  const HPLPlatform *device = deviceOf(binary);
  if (!device) {
    // Without a solution device the flow's own device check reports it.
    mNoDevice = !binary->getProject()->getHwPlatform();
    return "OpenCL binary '" + binary->getName() + "' has no device, and the solution has none";
  }
  // ordered_json keeps the keys in the order they are set, so the order of these statements is the
  // order in the file.
  nlohmann::ordered_json manifest;
  manifest["format"] = 1;
  manifest["binary"] = binary->getName();
  manifest["flow"] = HPIPathMgr::getFlowWord(mKind);
  manifest["device"] = device->getVBNV();
  manifest["kernels"] = nlohmann::ordered_json::array();
  for (const HPIKernel *kernel : kernels) {
    nlohmann::ordered_json k;
    k["name"] = kernel->getName();
    k["type"] = HPIKernel::getTypeAsString(kernel->getKernelType());
    k["sources"] = kernelSourcePaths(kernel);
    manifest["kernels"].push_back(std::move(k));
  }
  manifest["compute_units"] = nlohmann::ordered_json::array();
  // Every unit gets an entry, even without a kernel (an empty name), while the kernels above
  // appear once each: two units of one kernel give one kernel entry and two unit entries.
  for (HPIComputeUnit *unit : HSTCollect(binary->createComputeUnitIter())) {
    nlohmann::ordered_json u;
    u["name"] = unit->getName();
    u["kernel"] = unit->getKernel() ? unit->getKernel()->getName() : "";
    manifest["compute_units"].push_back(std::move(u));
  }
  const HPIProject *project = binary->getProject();
  try {
    const HUTPlacedFolder folder =
        HPIBuildFiles::placeFolder(project, HPIPathMgr::getBinaryBuildDir(project, mKind, binary->getName()));
    const std::string file = HPIPathMgr::getBinaryFileName(binary->getName());
    folder.writeFile(file, manifest.dump(2) + "\n");
    // Reached only when writeFile did not throw, so the list that compile() checks holds written
    // files only.
    mBuiltFiles.push_back(folder.pathOf(file));
  } catch (const HEXError &e) {
    return e.what();
  }
  return std::string();
}

// A failed binary leaves no file of an earlier build behind, so that no
// later step takes the old build for this one.
void HPIKernelCompileMain::fail(HPIClBinary *binary, const std::string &reason) {
  const std::string flow =
      mKind <= HPICTypes::CFT_System ? HPIPathMgr::getFlowWord(mKind) : std::to_string(static_cast<int>(mKind));
  const std::string text =
      "OpenCL binary '" + binary->getName() + "' was not built for the '" + flow + "' flow: " + reason;
  // Only the first reason is kept for compile(); those of later binaries go to mBuildFailures and
  // the messages.
  if (mFailureReason.empty())
    mFailureReason = text;
  if (!mNoDevice)
    mBuildFailures.push_back(text);
  // Cleared for the next binary, whose failure would otherwise be left out of mBuildFailures as
  // well.
  mNoDevice = false;
  if (mKind <= HPICTypes::CFT_System) {
    const HPIProject *project = binary->getProject();
    try {
      HPIBuildFiles::removeOwnFile(project, HPIPathMgr::getBinaryBuildDir(project, mKind, binary->getName()),
                                   HPIPathMgr::getBinaryFileName(binary->getName()));
    } catch (const HEXError &) {
      // The build has failed already; that reason is the one to report.
    }
  }
  ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::CriticalWarning, "@61-1@%s", {text});
}
