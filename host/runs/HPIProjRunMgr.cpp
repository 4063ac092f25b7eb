/*
 * Owns the solution's runs and does the work that concerns more than one of them: unique names,
 * finding children, resets and stale marks. Only the parent links are stored, in the runs'
 * information objects, so children are found by searching all runs. A reset first collects the
 * reasons against it and goes on only when there are none; it then clears the run, marks the
 * children if asked and calls the save hook last.
 */
#include "HPIProjRunMgr.h"

#include "HEXError.h"
#include "HPIExpRun.h"

#include <algorithm>

namespace {

// Why a busy run stops a reset, or the empty text when it does not.
std::string busyReason(const HPIExpRun &run, const char *what) {
  const std::string status = run.getStatusText();
  if (status == HAXPRunStatusText::Running)
    return std::string(what) + " '" + run.getName() + "' is running";
  if (status == HAXPRunStatusText::Queued)
    return std::string(what) + " '" + run.getName() + "' is queued";
  return "";
}

} // namespace

HPIProjRunMgr::HPIProjRunMgr() = default;
// Defined here, where HPIExpRun is a complete type, because destroying the unique_ptr elements
// needs its destructor.
HPIProjRunMgr::~HPIProjRunMgr() = default;

HPIExpRun *HPIProjRunMgr::createRun(const std::string &name, const std::string &runDir, const std::string &flowName,
                                    const std::string &flowVersion, HADAFileSet *srcSet) {
  if (name.empty())
    throw HEXError("A run name must not be empty");
  if (getRun(name))
    throw HEXError("A run named '" + name + "' already exists");
  // Runs are held by pointer, so the addresses handed out, also those kept as parents, stay valid
  // when the vector grows.
  mRuns.push_back(std::make_unique<HPIExpRun>(this, name, runDir, HAXPStrategy(HAXPFlow(flowName, flowVersion))));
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
  // The reasons for a refusal are dropped here; a caller that wants to show them uses the other
  // overload.
  HSTVector<std::string> messages;
  return resetRun(run, "", messages, true, false);
}

bool HPIProjRunMgr::resetRun(HPIExpRun *run, std::string status, HSTVector<std::string> &messages, bool markChildren,
                             bool save) {
  if (!run)
    return false;
  // The caller's list may already hold entries, so only its growth counts: with 2 before, a busy
  // run and one busy child make 4 and the reset is refused.
  const std::size_t before = messages.size();
  std::string reason = busyReason(*run, "Run");
  if (!reason.empty())
    messages.push_back(reason);
  const std::vector<HPIExpRun *> children = getChildRuns(run);
  if (markChildren)
    for (const HPIExpRun *child : children) {
      reason = busyReason(*child, "Child run");
      if (!reason.empty())
        messages.push_back(reason);
    }
  if (messages.size() != before)
    return false;

  run->setStatusText(status.empty() ? initialStatus() : status);
  HPIExpInfo *info = run->getExpInfo();
  info->clearBuiltSources();
  info->clearStaleMarks();
  info->clearStaleReasons();
  if (markChildren)
    markChildRunsStale(run, "Parent run '" + run->getName() + "' was reset");
  // Saving comes after the marking, so that the children's new marks are part of what is saved.
  if (save && mSave)
    mSave();
  return true;
}

std::vector<HPIExpRun *> HPIProjRunMgr::getChildRuns(const HPIExpRun *parent) const {
  std::vector<HPIExpRun *> children;
  for (const auto &r : mRuns) {
    const auto &parents = r->getExpInfo()->getParentRuns();
    // A run that names itself as parent is not its own child, and a parent listed twice still
    // gives one entry.
    if (r.get() != parent && std::find(parents.begin(), parents.end(), parent) != parents.end())
      children.push_back(r.get());
  }
  return children;
}

// Reaches direct children only; runs further down depend on their own update finding a stale
// parent.
void HPIProjRunMgr::markChildRunsStale(const HPIExpRun *parent, const std::string &reason) {
  for (HPIExpRun *child : getChildRuns(parent))
    child->getExpInfo()->addStaleMark(reason);
}

HSTFwdIter<HPIExpRun *> *HPIProjRunMgr::createRunIter() const {
  std::vector<HPIExpRun *> items;
  for (const auto &r : mRuns)
    items.push_back(r.get());
  return new HSTSnapshotIter<HPIExpRun *>(std::move(items));
}
