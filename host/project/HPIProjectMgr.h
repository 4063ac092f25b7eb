// The process-wide project manager: holds the open solution, creates,
// opens and saves solutions.
//
// A solution that is replaced or closed is kept alive (not open) until the
// manager is destroyed, so a pointer cached elsewhere never dangles; use
// HPIProject::isOpen() or getGeneration() to refuse stale objects.
#pragma once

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
  // unusable name). With makeCurrent it becomes the open solution.
  HPIProject *createProject(const std::string &name, const std::string &parentDir,
                            bool makeCurrent);
  // Writes the solution to its file, atomically; HEXError on failure.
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

  std::vector<std::unique_ptr<HPIProject>> mProjects;
  HPIProject *mCurrent = nullptr;
  unsigned long mGeneration = 0;
};
