// A run of the solution (host compile, kernel compile or binary link) and
// its information object: source set, parents and staleness.
//
// A run is stale when a file of its source set is missing, when its sources
// changed since it last completed (file added, removed or modified, judged
// by modification time), when a parent run is stale, or when another run
// left a mark on it (a parent reset or run again since).
#pragma once

#include "HAXPExpRunBase.h"
#include "HSTFwdIter.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class HADAFileSet;
class HADAStaleReasons;
class HPIExpRun;
class HPIProjRunMgr;

class HAXPExpInfoBase {
public:
  virtual ~HAXPExpInfoBase() = default;
  HADAFileSet *getSrcSet() const { return mSrcSet; }
  void setSrcSet(HADAFileSet *set) { mSrcSet = set; }
  virtual bool isStale() const = 0;
  virtual void getStaleReasons(HADAStaleReasons &reasons) const = 0;

private:
  HADAFileSet *mSrcSet = nullptr;
};

// One source file as it was when its run last completed.
struct HPIExpSourceStamp {
  std::string path;
  // The file's modification time in the file clock's ticks.
  std::int64_t mtime = 0;
};

class HPIExpInfo : public HAXPExpInfoBase {
public:
  bool isStale() const override;
  // The reasons found by the run's last update, then the marks.
  void getStaleReasons(HADAStaleReasons &reasons) const override;
  // A new iterator over the parent runs the caller deletes.
  HSTFwdIter<HPIExpRun *> *createParentRunsIter() const;

  void addParentRun(HPIExpRun *run) { mParents.push_back(run); }
  void setParentRuns(std::vector<HPIExpRun *> parents) { mParents = std::move(parents); }
  const std::vector<HPIExpRun *> &getParentRuns() const { return mParents; }

  // Reasons the run's update finds; recomputed by every update.
  void addStaleReason(const std::string &summary) { mReasons.push_back(summary); }
  void clearStaleReasons() { mReasons.clear(); }

  // Reasons other runs leave on this one; they stay (and are saved) until
  // the run completes again or is reset. A mark given twice is kept once.
  void addStaleMark(const std::string &summary);
  void clearStaleMarks() { mMarks.clear(); }
  const std::vector<std::string> &getStaleMarks() const { return mMarks; }

  // The sources as they were when the run last completed; none before the
  // first completion and after a reset.
  bool hasBuiltSources() const { return mHasBuilt; }
  const std::vector<HPIExpSourceStamp> &getBuiltSources() const { return mBuilt; }
  void setBuiltSources(std::vector<HPIExpSourceStamp> stamps);
  void clearBuiltSources();

private:
  std::vector<HPIExpRun *> mParents;
  std::vector<std::string> mReasons;
  std::vector<std::string> mMarks;
  std::vector<HPIExpSourceStamp> mBuilt;
  bool mHasBuilt = false;
};

class HPIExpRun : public HAXPExpRunBase {
public:
  HPIExpRun(HPIProjRunMgr *runMgr, std::string name, std::string runDir, HAXPStrategy strategy);

  HPIProjRunMgr *getRunMgr() const { return mRunMgr; }
  HPIExpInfo *getExpInfo() { return &mInfo; }
  const HPIExpInfo *getExpInfo() const { return &mInfo; }
  // Brings the run's staleness up to date with the disk and its parents.
  virtual void update();

  // The steps of one run, in the order the build flows take them.
  void setQueued();
  void setRunning();
  // Completed: the sources are recorded, the marks dropped and the child
  // runs marked stale. Failed: only the status changes.
  void setFinished(bool ok);

  // The run's source files and their modification times now; files missing
  // on disk are left out.
  std::vector<HPIExpSourceStamp> stampSources() const;

private:
  // seen holds the runs already brought up to date in this update, so
  // shared and circular parents are visited once.
  void refresh(std::set<const HPIExpRun *> &seen);

  HPIProjRunMgr *mRunMgr;
  HPIExpInfo mInfo;
};
