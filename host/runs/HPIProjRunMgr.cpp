#include "HPIProjRunMgr.h"

#include "HEXError.h"
#include "HPIExpRun.h"

HPIProjRunMgr::HPIProjRunMgr() = default;
HPIProjRunMgr::~HPIProjRunMgr() = default;

HPIExpRun *HPIProjRunMgr::createRun(const std::string &name,
                                    const std::string &runDir,
                                    const std::string &flowName,
                                    const std::string &flowVersion,
                                    HADAFileSet *srcSet) {
  if (name.empty())
    throw HEXError("A run name must not be empty");
  if (getRun(name))
    throw HEXError("A run named '" + name + "' already exists");
  mRuns.push_back(std::make_unique<HPIExpRun>(
      this, name, runDir, HAXPStrategy(HAXPFlow(flowName, flowVersion))));
  HPIExpRun *run = mRuns.back().get();
  run->getExpInfo()->setSrcSet(srcSet);
  run->setStatusText(initialStatus());
  return run;
}

HPIExpRun *HPIProjRunMgr::getRun(const std::string &name) const {
  for (const auto &r : mRuns)
    if (r->getName() == name)
      return r.get();
  return nullptr;
}

bool HPIProjRunMgr::resetRun(const std::string &name) {
  HPIExpRun *run = getRun(name);
  if (!run)
    return false;
  run->setStatusText(initialStatus());
  run->getExpInfo()->clearStaleReasons();
  return true;
}

HSTFwdIter<HPIExpRun *> *HPIProjRunMgr::createRunIter() const {
  std::vector<HPIExpRun *> items;
  for (const auto &r : mRuns)
    items.push_back(r.get());
  return new HSTSnapshotIter<HPIExpRun *>(std::move(items));
}
