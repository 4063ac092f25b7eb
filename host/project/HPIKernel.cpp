/*
 * Holds what the solution knows of one kernel and does its work on files. The file set is made on
 * demand in the solution's file manager, under a name derived from the kernel's. setKernelDirs
 * must run before extractKPQ, which unpacks into a subfolder of that folder and remembers the
 * place.
 */
#include "HPIKernel.h"

#include "HADAFileMgr.h"
#include "HEXError.h"
#include "HKPQContainerUtils.h"
#include "HPAParamMgr.h"
#include "HPIProject.h"
#include "HSTStringUtils.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

HPIKernel::KType HPIKernel::getTypeFromString(const std::string &word) {
  if (word == "c")
    return KT_C;
  if (word == "clc")
    return KT_CLC;
  if (word == "ip")
    return KT_IP;
  return KT_Unknown;
}

std::string HPIKernel::getTypeAsString(KType type) {
  switch (type) {
  case KT_C:
    return "c";
  case KT_CLC:
    return "clc";
  case KT_IP:
    return "ip";
  case KT_Unknown:
    break;
  }
  return std::string();
}

std::string HPIKernel::fileSetNameFor(const std::string &kernelName) { return "kernel_" + kernelName; }

HPIKernel::HPIKernel(HPIProject *project, std::string name, KType type)
    : mProject(project), mName(std::move(name)), mType(type) {}

// Later calls return the same set, also one put in place by setFileSet.
HADAFileSet *HPIKernel::createAndGetFileSet() {
  if (!mFileSet)
    mFileSet = mProject->getFileMgr()->createFileSet(fileSetNameFor(mName));
  return mFileSet;
}

// Only records the path; no folder is created here.
void HPIKernel::setKernelDirs(const std::string &kernelsDir) { mKernelDir = (fs::path(kernelsDir) / mName).string(); }

// With the kernel folder k/vadd, the container in/add.kpq unpacks into k/vadd/add.
void HPIKernel::extractKPQ(const std::string &containerPath) {
  if (mKernelDir.empty())
    throw HEXError("Kernel '" + mName + "' has no folder to unpack into");
  // A fresh folder per container, so what it holds is all ours to remove.
  const fs::path target = fs::path(mKernelDir) / fs::path(containerPath).stem();
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as taken too.
  if (fs::exists(fs::symlink_status(target, ec)))
    throw HEXError("Cannot unpack '" + containerPath + "' for kernel '" + mName + "': '" + target.string() +
                   "' exists already");
  HKPQContainerUtils::extractKPQContainer(containerPath, target.string(),
                                          HPAParamMgr::getBool("kpq.enableVersionCheck"));
  // Reached only when unpacking did not throw, so a failure keeps the earlier path.
  mExtractedKpq = target.string();
}

std::string HPIKernel::getDremcRunName(const std::string &flow) const {
  // The flow word names the same run in any case.
  return "compile_" + mName + "_" + HSTStringUtils::toLower(flow);
}

void HPIKernel::setDirty(bool dirty) {
  mDirty = dirty;
  // Setting the mark also marks the solution; clearing it leaves the solution's mark alone, as
  // other changes may still need saving.
  if (dirty)
    mProject->setDirty(true);
}
