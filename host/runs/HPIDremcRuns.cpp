/*
 * Keeps the solution's run records in step with its kernels and binaries, and records on them how
 * a build step went. The update functions all end in getOrCreateRun, which finds or makes a run by
 * name and marks the project dirty only when something changed; saving is left to the caller. A
 * link run first updates the compile runs of its kernels and takes them as parents. HPIRunStep
 * ties a run's status to the life of a local object.
 */
#include "HPIDremcRuns.h"

#include "HEXError.h"
#include "HPAParamMgr.h"
#include "HPIClBinary.h"
#include "HPIComputeUnit.h"
#include "HPIExpRun.h"
#include "HPIKernel.h"
#include "HPIProjRunMgr.h"
#include "HPIProject.h"
#include "HPIRunFolders.h"
#include "HSTStringUtils.h"
#include "HUTPlacedFolder.h"

#include <algorithm>
#include <memory>

namespace {

// The run of that name, made with its folder when missing.
HPIExpRun *getOrCreateRun(HPIProject &project, const std::string &name, const std::string &flowName,
                          HADAFileSet *srcSet) {
  HPIProjRunMgr *runs = project.getRunMgr();
  const std::string dir = HPIRunFolders::getRunDir(project, name);
  // Made inside the solution only, without following a link on the way.
  const HUTPlacedFolder made(project.getProjectDir(), dir);
  // The folder is placed before the lookup, so when that throws no run is left registered without
  // a folder.
  HPIExpRun *run = runs->getRun(name);
  if (!run) {
    run = runs->createRun(name, dir, flowName, HPIDremcRuns::kFlowVersion, srcSet);
    project.setDirty(true);
  }
  if (run->getExpInfo()->getSrcSet() != srcSet) {
    run->getExpInfo()->setSrcSet(srcSet);
    project.setDirty(true);
  }
  return run;
}

std::string lower(const std::string &flow) { return HSTStringUtils::toLower(flow); }

} // namespace

namespace HPIDremcRuns {

bool isEnabled() { return HPAParamMgr::getBool("compiler.enableDremcRuns"); }

std::string flowWord(HPICTypes::CompilerFlowType kind) {
  switch (kind) {
  case HPICTypes::CFT_CpuEmulation:
    return "sw_emu";
  case HPICTypes::CFT_HardwareEmulation:
    return "hw_emu";
  case HPICTypes::CFT_System:
    return "hw";
  default:
    return "";
  }
}

HPIExpRun *updateHostRun(HPIProject &project) {
  return getOrCreateRun(project, kHostRunName, "host_compile", project.getHostSrcSet());
}

HPIExpRun *updateKernelRun(const HPIKernel &kernel, const std::string &flow) {
  return getOrCreateRun(*kernel.getProject(), kernel.getDremcRunName(flow), "kernel_compile_" + lower(flow),
                        kernel.getFileSet());
}

HPIExpRun *updateLinkRun(const HPIClBinary &binary, const std::string &flow) {
  std::vector<HPIExpRun *> parents;
  std::unique_ptr<HSTFwdIter<HPIComputeUnit *>> it(binary.createComputeUnitIter());
  while (it->more()) {
    HPIExpRun *parent = updateKernelRun(*it->next()->getKernel(), flow);
    // Several compute units can share a kernel: units of kernels A, B, A give the parents A, B.
    if (std::find(parents.begin(), parents.end(), parent) == parents.end())
      parents.push_back(parent);
  }
  HPIProject &project = *binary.getProject();
  HPIExpRun *run = getOrCreateRun(project, binary.getDremcRunName(flow), "binary_link_" + lower(flow), nullptr);
  // The comparison includes order, so the same parents in another order are stored again.
  if (run->getExpInfo()->getParentRuns() != parents) {
    run->getExpInfo()->setParentRuns(std::move(parents));
    project.setDirty(true);
  }
  return run;
}

} // namespace HPIDremcRuns

HPIRunStep::HPIRunStep(HPIExpRun *run) : mRun(run) {
  if (mRun)
    mRun->setRunning();
}

HPIRunStep::~HPIRunStep() {
  if (mRun && !mFinished)
    mRun->setFinished(false);
}

void HPIRunStep::succeed() {
  if (mRun && !mFinished)
    mRun->setFinished(true);
  // Set even for a null run; it turns a second succeed() and the destructor into no-ops.
  mFinished = true;
}
