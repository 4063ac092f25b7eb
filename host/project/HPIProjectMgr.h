// The process-wide project manager: holds the open solution, creates,
// opens and saves solutions.
//
// A solution that is replaced or closed is freed as soon as nothing holds
// it any more: what keeps pointers into a solution past the command that
// got them takes a hold (holdOpen) while the solution is open, and whatever
// else caches such a pointer checks getGeneration() before following it.
// The solution a new one replaced is kept until the new one is saved,
// since a failing first save gives it back.
#pragma once

#include "HPISolutionDisk.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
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

  // Changes whenever the open solution is replaced or closed; a value is
  // never used for another solution, and comes back only with the solution
  // a failing create gives back.
  unsigned long getGeneration() const { return mGeneration; }

  // Keeps the open solution in memory for as long as the result lives, also
  // once it is replaced or closed; empty when no solution is open.
  std::shared_ptr<const void> holdOpen() const;

private:
  // A solution and the file it read or last wrote.
  struct Held {
    std::unique_ptr<HPIProject> project;
    std::optional<HPISolutionDisk::Stamp> stamp;
  };

  static void freeSolution(Held *held);
  HPIProject *adopt(std::unique_ptr<HPIProject> project, bool makeCurrent, std::optional<HPISolutionDisk::Stamp> stamp);
  void makeOpen(std::shared_ptr<Held> held);
  void nextGeneration() { mGeneration = ++mLastGeneration; }

  // What a created solution replaced as the open one, until it is saved.
  struct Replaced {
    HPIProject *created = nullptr;
    std::shared_ptr<Held> before;
    unsigned long generation = 0;
  };

  std::shared_ptr<Held> mOpen;
  // Solutions made without becoming the open one: kept while the manager is.
  std::vector<std::shared_ptr<Held>> mDetached;
  // Every solution still in memory, for saves of one that is not open.
  std::unordered_map<const HPIProject *, std::weak_ptr<Held>> mKnown;
  Replaced mReplaced;
  HPIProject *mCurrent = nullptr;
  unsigned long mGeneration = 0;
  unsigned long mLastGeneration = 0;
};
