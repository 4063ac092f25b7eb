#include "HPIExpRun.h"

#include "HADAFileSet.h"
#include "HADAStaleReasons.h"

#include <utility>

bool HPIExpInfo::isStale() const { return !mReasons.empty(); }

void HPIExpInfo::getStaleReasons(HADAStaleReasons &reasons) const {
  for (const std::string &r : mReasons)
    reasons.add(r);
}

HSTFwdIter<HPIExpRun *> *HPIExpInfo::createParentRunsIter() const {
  return new HSTSnapshotIter<HPIExpRun *>(mParents);
}

HPIExpRun::HPIExpRun(HPIProjRunMgr *runMgr, std::string name,
                     std::string runDir, HAXPStrategy strategy)
    : HAXPExpRunBase(std::move(name), std::move(runDir), std::move(strategy)),
      mRunMgr(runMgr) {}

void HPIExpRun::update() {
  HADAFileSet *set = mInfo.getSrcSet();
  if (!set)
    return;
  const std::size_t missing = set->refreshSrcs();
  mInfo.clearStaleReasons();
  if (missing)
    mInfo.addStaleReason(std::to_string(missing) + " source file(s) of '" +
                         set->getName() + "' missing on disk");
}
