// The solution's file manager: owns its file sets, in creation order.
#pragma once

#include "HSTFwdIter.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class HADAFileSet;
class HADAFileSetFilter;

class HADAFileMgr {
public:
  HADAFileMgr();
  ~HADAFileMgr();
  HADAFileMgr(const HADAFileMgr &) = delete;
  HADAFileMgr &operator=(const HADAFileMgr &) = delete;

  // A new empty set; HEXError when a set of that name exists.
  HADAFileSet *createFileSet(const std::string &name);
  HADAFileSet *getFileSet(const std::string &name) const;
  std::size_t fileSetCount() const { return mSets.size(); }
  // A new iterator the caller deletes; a null filter yields every set.
  HSTFwdIter<HADAFileSet *> *createFileSetIter(const HADAFileSetFilter *filter) const;

private:
  std::vector<std::unique_ptr<HADAFileSet>> mSets;
};
