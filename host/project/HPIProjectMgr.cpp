#include "HPIProjectMgr.h"

#include "HEXError.h"
#include "HPIProject.h"
#include "HPISolutionFile.h"

#include <utility>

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
