/*
 * Creates named file sets, finds them by a linear search of the owning vector, and hands out
 * snapshot iterators over them; the name check before each insertion keeps names unique, so the
 * first match is the only one.
 */
#include "HADAFileMgr.h"

#include "HADAFileSet.h"
#include "HADAFileSetFilter.h"
#include "HEXError.h"

#include <utility>

HADAFileMgr::HADAFileMgr() = default;
HADAFileMgr::~HADAFileMgr() = default;

HADAFileSet *HADAFileMgr::createFileSet(const std::string &name) {
  if (getFileSet(name))
    throw HEXError("A file set named '" + name + "' already exists");
  mSets.push_back(std::make_unique<HADAFileSet>(this, name));
  return mSets.back().get();
}

HADAFileSet *HADAFileMgr::getFileSet(const std::string &name) const {
  for (const auto &s : mSets)
    if (s->getName() == name)
      return s.get();
  return nullptr;
}

HSTFwdIter<HADAFileSet *> *HADAFileMgr::createFileSetIter(const HADAFileSetFilter *filter) const {
  std::vector<HADAFileSet *> items;
  // A disabled set is left out only when a filter is given and asks for that.
  for (const auto &s : mSets)
    if (!filter || !filter->getExcludeDisabled() || s->isEnabled())
      items.push_back(s.get());
  return new HSTSnapshotIter<HADAFileSet *>(std::move(items));
}
