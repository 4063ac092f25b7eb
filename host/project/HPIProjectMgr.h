// The process-wide project manager: holds the open solution, creates,
// opens and saves solutions.
//
// A solution that is replaced or closed is kept alive (not open) until the
// manager is destroyed, so a pointer cached elsewhere never dangles; use
// HPIProject::isOpen() or getGeneration() to refuse stale objects.
#pragma once

#include "HPISolutionDisk.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class HPIProject;

class HPIProjectMgr {
public:
  HPIProjectMgr();
  ~HPIProjectMgr();
  HPIProjectMgr(const HPIProjectMgr &) = delete;
  HPIProjectMgr &operator=(const HPIProjectMgr &) = delete;

  static HPIProjectMgr *getGlobalMgr();

  // The open solution, or null.
  HPIProject *getCurrentProject() const { return mCurrent; }

  // A new, empty solution named name in parentDir (HEXError for an
  // unusable name). With makeCurrent it becomes the open solution; should
  // its first save fail, the solution open before is open again.
  HPIProject *createProject(const std::string &name, const std::string &parentDir, bool makeCurrent);
  // Writes the solution to its file, atomically; HEXError on failure, also
  // when the file is no longer the one this solution read or last wrote
  // (another process saved it since).
  void saveProject(HPIProject *project);
  // Reads the solution file at path and makes it the open solution. On
  // failure throws HEXError and the open solution stays as it was.
  HPIProject *openProject(const std::string &path);
  // No solution is open afterwards.
  void closeProject();

  // Changes whenever the open solution is replaced or closed.
  unsigned long getGeneration() const { return mGeneration; }

private:
  HPIProject *adopt(std::unique_ptr<HPIProject> project, bool makeCurrent);

  // What a created solution replaced as the open one, until it is saved.
  struct Replaced {
    HPIProject *created = nullptr;
    HPIProject *before = nullptr;
    unsigned long generation = 0;
  };

  std::vector<std::unique_ptr<HPIProject>> mProjects;
  // The file each solution read or last wrote.
  std::map<const HPIProject *, HPISolutionDisk::Stamp> mStamps;
  Replaced mReplaced;
  HPIProject *mCurrent = nullptr;
  unsigned long mGeneration = 0;
};
