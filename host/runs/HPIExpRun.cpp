/*
 * Works out whether a run is out of date and moves it through its statuses. A completed run
 * records the path and modification time of its source files; a later update compares that record
 * with the disk and then visits the parent runs. What an update finds is kept as reasons, apart
 * from the marks other runs leave, because each update rebuilds the reasons and must not lose the
 * marks. Completion has to go through setFinished, which renews the record and tells the children.
 */
#include "HPIExpRun.h"

#include "HADAFileSet.h"
#include "HADAStaleReasons.h"
#include "HDDASrcFile.h"
#include "HPIProjRunMgr.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Returns false and leaves mtime alone when the time cannot be read, as for a missing file; the
// error_code overload keeps that from throwing.
bool modificationTime(const std::string &path, std::int64_t &mtime) {
  std::error_code ec;
  const fs::file_time_type t = fs::last_write_time(path, ec);
  if (ec)
    return false;
  mtime = static_cast<std::int64_t>(t.time_since_epoch().count());
  return true;
}

// A run without a source set gives an empty list, so callers need no null check.
std::vector<std::string> filesOf(const HADAFileSet *set) {
  std::vector<std::string> paths;
  if (!set)
    return paths;
  std::unique_ptr<HSTFwdIter<HDDASrcFile *>> it(set->createSrcFileIter(nullptr));
  while (it->more())
    paths.push_back(it->next()->getName());
  return paths;
}

} // namespace

bool HPIExpInfo::isStale() const { return !mReasons.empty() || !mMarks.empty(); }

void HPIExpInfo::getStaleReasons(HADAStaleReasons &reasons) const {
  for (const std::string &r : mReasons)
    reasons.add(r);
  for (const std::string &m : mMarks)
    reasons.add(m);
}

HSTFwdIter<HPIExpRun *> *HPIExpInfo::createParentRunsIter() const { return new HSTSnapshotIter<HPIExpRun *>(mParents); }

void HPIExpInfo::addStaleMark(const std::string &summary) {
  if (std::find(mMarks.begin(), mMarks.end(), summary) == mMarks.end())
    mMarks.push_back(summary);
}

void HPIExpInfo::setBuiltSources(std::vector<HPIExpSourceStamp> stamps) {
  mBuilt = std::move(stamps);
  mHasBuilt = true;
}

void HPIExpInfo::clearBuiltSources() {
  mBuilt.clear();
  mHasBuilt = false;
}

HPIExpRun::HPIExpRun(HPIProjRunMgr *runMgr, std::string name, std::string runDir, HAXPStrategy strategy)
    : HAXPExpRunBase(std::move(name), std::move(runDir), std::move(strategy)), mRunMgr(runMgr) {}

void HPIExpRun::update() {
  std::set<const HPIExpRun *> seen;
  refresh(seen);
}

void HPIExpRun::refresh(std::set<const HPIExpRun *> &seen) {
  // Entered before the parents are visited, so that a circle of parents cannot recurse without
  // end.
  seen.insert(this);
  mInfo.clearStaleReasons();
  HADAFileSet *set = mInfo.getSrcSet();
  if (set) {
    const std::size_t missing = set->refreshSrcs();
    if (missing)
      mInfo.addStaleReason(std::to_string(missing) + " source file(s) of '" + set->getName() + "' missing on disk");
  }

  // Tests the flag and not the list: a run that completed with no sources has a record too, and a
  // file added later must still give a reason.
  if (mInfo.hasBuiltSources()) {
    std::map<std::string, std::int64_t> built;
    for (const HPIExpSourceStamp &s : mInfo.getBuiltSources())
      built.emplace(s.path, s.mtime);
    const std::vector<std::string> now = filesOf(set);
    for (const std::string &path : now) {
      auto was = built.find(path);
      // Any difference counts, not only a newer time: a file recorded at 500 and now at 400 is
      // modified.
      std::int64_t mtime = 0;
      if (was == built.end()) {
        mInfo.addStaleReason("Source file '" + path + "' was added since the last run");
        continue;
      }
      // A missing file is already counted above.
      if (modificationTime(path, mtime) && mtime != was->second)
        mInfo.addStaleReason("Source file '" + path + "' was modified since the last run");
    }
    // When the source set is gone, current is empty and every recorded file is reported as
    // removed.
    const std::set<std::string> current(now.begin(), now.end());
    for (const HPIExpSourceStamp &s : mInfo.getBuiltSources())
      if (!current.count(s.path))
        mInfo.addStaleReason("Source file '" + s.path + "' was removed since the last run");
  }

  for (HPIExpRun *parent : mInfo.getParentRuns()) {
    if (!parent || seen.count(parent))
      continue;
    // The parent comes first, since isStale only reads the reasons and marks it already holds.
    parent->refresh(seen);
    if (parent->getExpInfo()->isStale())
      mInfo.addStaleReason("Parent run '" + parent->getName() + "' is out of date");
  }
}

std::vector<HPIExpSourceStamp> HPIExpRun::stampSources() const {
  std::vector<HPIExpSourceStamp> stamps;
  for (std::string &path : filesOf(mInfo.getSrcSet())) {
    std::int64_t mtime = 0;
    if (modificationTime(path, mtime))
      stamps.push_back({std::move(path), mtime});
  }
  return stamps;
}

void HPIExpRun::setQueued() { setStatusText(HAXPRunStatusText::Queued); }

void HPIExpRun::setRunning() { setStatusText(HAXPRunStatusText::Running); }

void HPIExpRun::setFinished(bool ok) {
  // A failed run keeps its earlier record and marks, and its children are left alone.
  if (!ok) {
    setStatusText(HAXPRunStatusText::Failed);
    return;
  }
  mInfo.setBuiltSources(stampSources());
  mInfo.clearStaleMarks();
  mInfo.clearStaleReasons();
  setStatusText(HAXPRunStatusText::Completed);
  if (mRunMgr)
    mRunMgr->markChildRunsStale(this, "Parent run '" + getName() + "' has run since");
}
