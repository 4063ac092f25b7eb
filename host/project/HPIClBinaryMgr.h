// The solution's OpenCL binaries, in creation order.
#pragma once

#include "HPIClBinary.h"
#include "HSTFwdIter.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class HPIClBinaryMgr {
public:
  explicit HPIClBinaryMgr(HPIProject *project) : mProject(project) {}

  // HEXError for an unusable or taken name.
  HPIClBinary *createClBinary(const std::string &name, const std::string &target);
  HPIClBinary *getClBinary(const std::string &name) const;
  std::size_t clBinaryCount() const { return mBinaries.size(); }
  // A new iterator the caller deletes.
  HSTFwdIter<HPIClBinary *> *createClBinaryIter() const;

private:
  HPIProject *mProject;
  std::vector<std::unique_ptr<HPIClBinary>> mBinaries;
};
