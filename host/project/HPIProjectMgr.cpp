#include "HPIProjectMgr.h"

#include "HEXError.h"
#include "HPIProject.h"
#include "HPISolutionFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// True when path is dir or lies below it (both absolute and normal).
bool isAtOrBelow(const fs::path &path, const fs::path &dir) {
  auto mismatch = std::mismatch(dir.begin(), dir.end(), path.begin(), path.end());
  return mismatch.first == dir.end();
}

// Removes the copies (files) and unpacked containers (folders) a replaced
// solution kept in this solution's kernels folder, then the kernel folders this leaves empty; the kernels folder
// itself stays. Failures are ignored: the new solution is already
// saved and does not use these files.
void removeReplacedFiles(HPIProject &project) {
  std::error_code ec;
  // Links resolved, so a linked folder cannot lead the removal elsewhere.
  const fs::path kernelsDir = fs::canonical(project.getKernelsDir(), ec);
  if (ec)
    return;
  for (const std::string &path : project.takeReplacedOwnedFiles()) {
    const fs::path parent = fs::canonical(fs::absolute(path, ec).parent_path(), ec);
    if (ec || !isAtOrBelow(parent, kernelsDir))
      continue;
    const fs::path file = parent / fs::path(path).filename();
    const fs::file_status status = fs::symlink_status(file, ec);
    // An unpacked container is a folder of its own; removing it follows no
    // link inside it.
    if (fs::is_regular_file(status))
      fs::remove(file, ec);
    else if (fs::is_directory(status))
      fs::remove_all(file, ec);
    else
      continue;
    for (fs::path dir = parent; dir != kernelsDir && isAtOrBelow(dir, kernelsDir);
         dir = dir.parent_path()) {
      if (!fs::is_empty(dir, ec) || ec || !fs::remove(dir, ec))
        break;
    }
  }
}

} // namespace

HPIProjectMgr::HPIProjectMgr() = default;
HPIProjectMgr::~HPIProjectMgr() = default;

HPIProjectMgr *HPIProjectMgr::getGlobalMgr() {
  static HPIProjectMgr mgr;
  return &mgr;
}

HPIProject *HPIProjectMgr::adopt(std::unique_ptr<HPIProject> project,
                                 bool makeCurrent) {
  mProjects.push_back(std::move(project));
  HPIProject *p = mProjects.back().get();
  if (makeCurrent) {
    if (mCurrent)
      mCurrent->setOpen(false);
    mCurrent = p;
    p->setOpen(true);
    ++mGeneration;
  }
  return p;
}

HPIProject *HPIProjectMgr::createProject(const std::string &name,
                                         const std::string &parentDir,
                                         bool makeCurrent) {
  auto project = std::make_unique<HPIProject>(name, parentDir);
  project->setDirty(true);
  return adopt(std::move(project), makeCurrent);
}

void HPIProjectMgr::saveProject(HPIProject *project) {
  if (!project)
    throw HEXError("Cannot save the solution: no solution given");
  HPISolutionFile::write(*project, project->getProjectFile());
  project->setDirty(false);
  removeReplacedFiles(*project);
}

HPIProject *HPIProjectMgr::openProject(const std::string &path) {
  return adopt(HPISolutionFile::read(path), true);
}

void HPIProjectMgr::closeProject() {
  if (!mCurrent)
    return;
  mCurrent->setOpen(false);
  mCurrent = nullptr;
  ++mGeneration;
}
