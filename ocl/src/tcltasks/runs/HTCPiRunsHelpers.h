// What the build commands share: the test for the solution's host sources
// (files of type 36 or 37 in its host set) and the list of binaries a
// command works on.
#pragma once

#include "HDDASrcFilter.h"
#include "HSTFwdIter.h"
#include "HSTVector.h"

#include <memory>

class HDDASrcFile;
class HPIClBinary;
class HPIProject;

namespace HTCPiRunsHelpers {

// Keeps its filter and iterator until it goes out of scope. A solution
// without a host set has no host sources.
class HostSources {
public:
  explicit HostSources(const HPIProject *project);
  bool hasFirst() const { return mIter && mIter->more(); }
  // Walks every matching file; true when there was at least one.
  bool walkAll();

private:
  HDDASrcFilter mFilter;
  std::unique_ptr<HSTFwdIter<HDDASrcFile *>> mIter;
};

// The chosen binary alone, or every binary of the solution in its order.
HSTVector<HPIClBinary *> binaryList(const HPIProject *project, HPIClBinary *chosen);

} // namespace HTCPiRunsHelpers
