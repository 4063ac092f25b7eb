// A run of the solution (host compile, kernel compile or binary link) and
// its information object: source set, parents and staleness.
#pragma once

#include "HAXPExpRunBase.h"
#include "HSTFwdIter.h"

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

class HPIExpInfo : public HAXPExpInfoBase {
public:
  bool isStale() const override;
  void getStaleReasons(HADAStaleReasons &reasons) const override;
  // A new iterator over the parent runs the caller deletes.
  HSTFwdIter<HPIExpRun *> *createParentRunsIter() const;

  void addParentRun(HPIExpRun *run) { mParents.push_back(run); }
  const std::vector<HPIExpRun *> &getParentRuns() const { return mParents; }
  void addStaleReason(const std::string &summary) { mReasons.push_back(summary); }
  void clearStaleReasons() { mReasons.clear(); }

private:
  std::vector<HPIExpRun *> mParents;
  std::vector<std::string> mReasons;
};

class HPIExpRun : public HAXPExpRunBase {
public:
  HPIExpRun(HPIProjRunMgr *runMgr, std::string name, std::string runDir,
            HAXPStrategy strategy);

  HPIProjRunMgr *getRunMgr() const { return mRunMgr; }
  HPIExpInfo *getExpInfo() { return &mInfo; }
  const HPIExpInfo *getExpInfo() const { return &mInfo; }
  // Brings the run's view of its sources up to date: a source set with
  // files missing on disk makes the run stale.
  virtual void update();

private:
  HPIProjRunMgr *mRunMgr;
  HPIExpInfo mInfo;
};
