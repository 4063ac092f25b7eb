#include "HPIProject.h"

#include "HADAFileMgr.h"
#include "HADAFileSet.h"
#include "HPIClBinaryMgr.h"
#include "HPIKernelMgr.h"
#include "HPINames.h"
#include "HPIProjRunMgr.h"
#include "HPIProjectMgr.h"

#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace {
// The folder in full, without resolving links; as given if there is no
// working directory to take it from.
std::string absoluteFolder(const std::string &dir) {
  std::error_code ec;
  const fs::path full = fs::absolute(dir.empty() ? fs::path(".") : fs::path(dir), ec);
  return ec ? dir : full.lexically_normal().string();
}
} // namespace

std::string HPIProject::solutionFilePath(const std::string &parentDir, const std::string &name) {
  return (fs::path(parentDir) / name / (name + ".spr")).string();
}

HPIProject::HPIProject(std::string name, std::string parentDir)
    : mName(std::move(name)), mParentDir(std::move(parentDir)), mAbsParentDir(absoluteFolder(mParentDir)),
      mFileMgr(std::make_unique<HADAFileMgr>()), mKernelMgr(std::make_unique<HPIKernelMgr>(this)),
      mClBinaryMgr(std::make_unique<HPIClBinaryMgr>(this)), mRunMgr(std::make_unique<HPIProjRunMgr>()) {
  HPINames::checkFileNameOrError("solution", mName);
  // Runs are kept in the solution file: a reset that asks to save saves it.
  mRunMgr->setSaveHook([this] { HPIProjectMgr::getGlobalMgr()->saveProject(this); });
}

// Runs and binaries refer to kernels and file sets: destroy them first.
HPIProject::~HPIProject() {
  mRunMgr.reset();
  mClBinaryMgr.reset();
  mKernelMgr.reset();
  mFileMgr.reset();
}

std::string HPIProject::getProjectDir() const { return (fs::path(mAbsParentDir) / mName).string(); }

std::string HPIProject::getProjectFile() const { return solutionFilePath(mAbsParentDir, mName); }

std::string HPIProject::getKernelsDir() const { return (fs::path(getProjectDir()) / "kernels").string(); }

std::string HPIProject::getBuildDir() const { return (fs::path(getProjectDir()) / "build").string(); }

std::string HPIProject::getEmConfigDir() const { return (fs::path(getProjectDir()) / "emconfig").string(); }

std::string HPIProject::getRptDir() const { return (fs::path(getProjectDir()) / "reports").string(); }

HADAFileSet *HPIProject::getHostSrcSet() const { return mFileMgr->getFileSet(hostSrcSetName()); }

HADAFileSet *HPIProject::createAndGetHostSrcSet() {
  if (HADAFileSet *set = getHostSrcSet())
    return set;
  return mFileMgr->createFileSet(hostSrcSetName());
}
