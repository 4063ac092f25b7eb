// The solution's runs, by name, in creation order.
#pragma once

#include "HSTFwdIter.h"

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
  HPIExpRun *createRun(const std::string &name, const std::string &runDir,
                       const std::string &flowName, const std::string &flowVersion,
                       HADAFileSet *srcSet);
  HPIExpRun *getRun(const std::string &name) const;
  // Puts the run back to its initial status; false when no such run.
  bool resetRun(const std::string &name);
  std::size_t runCount() const { return mRuns.size(); }
  // A new iterator the caller deletes.
  HSTFwdIter<HPIExpRun *> *createRunIter() const;

  static const char *initialStatus() { return "Not started"; }

private:
  std::vector<std::unique_ptr<HPIExpRun>> mRuns;
};
