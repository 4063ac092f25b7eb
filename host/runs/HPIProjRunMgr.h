// The solution's runs, by name, in creation order.
#pragma once

#include "HAXPExpRunBase.h"
#include "HSTFwdIter.h"
#include "HSTVector.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class HADAFileSet;
class HPIExpRun;

class HPIProjRunMgr {
public:
  HPIProjRunMgr();
  ~HPIProjRunMgr();
  HPIProjRunMgr(const HPIProjRunMgr &) = delete;
  HPIProjRunMgr &operator=(const HPIProjRunMgr &) = delete;

  // HEXError for an invalid or taken name.
  HPIExpRun *createRun(const std::string &name, const std::string &runDir, const std::string &flowName,
                       const std::string &flowVersion, HADAFileSet *srcSet);
  HPIExpRun *getRun(const std::string &name) const;
  // Puts the run back to its initial status and marks its child runs
  // stale, without saving; false when no such run or the reset is refused.
  bool resetRun(const std::string &name);
  // Resets run: the status becomes status (the initial one when empty), the
  // recorded sources and marks go and, with markChildren, every child run
  // is marked stale; with save the solution is saved afterwards. A run that
  // is queued or running, or with markChildren a busy child, is refused:
  // false, with one reason per busy run appended to messages and nothing
  // changed.
  bool resetRun(HPIExpRun *run, std::string status, HSTVector<std::string> &messages, bool markChildren, bool save);
  // The runs that name parent among their parents, in creation order.
  std::vector<HPIExpRun *> getChildRuns(const HPIExpRun *parent) const;
  void markChildRunsStale(const HPIExpRun *parent, const std::string &reason);

  std::size_t runCount() const { return mRuns.size(); }
  // A new iterator the caller deletes.
  HSTFwdIter<HPIExpRun *> *createRunIter() const;

  // How the owning solution saves itself; a reset asked to save calls it.
  void setSaveHook(std::function<void()> save) { mSave = std::move(save); }

  static const char *initialStatus() { return HAXPRunStatusText::NotStarted; }

private:
  std::vector<std::unique_ptr<HPIExpRun>> mRuns;
  std::function<void()> mSave;
};
