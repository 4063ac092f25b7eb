/*
 * Implements the host source test and the binary list on top of the project's own iterators.
 */
#include "HTCPiRunsHelpers.h"

#include "HADAFileSet.h"
#include "HDDATypes.h"
#include "HPIClBinaryMgr.h"
#include "HPIProject.h"

namespace HTCPiRunsHelpers {

// The iterator is given the address of mFilter, which is declared first and therefore destroyed
// after it.
HostSources::HostSources(const HPIProject *project) {
  mFilter.addSFType(HDDATypes::SFT_OpenCL);
  mFilter.addSFType(HDDATypes::SFT_CSource);
  // A solution gets its host set with its first host file.
  if (const HADAFileSet *set = project->getHostSrcSet())
    mIter.reset(set->createSrcFileIter(&mFilter));
}

// Uses the iterator up, so hasFirst returns false afterwards.
bool HostSources::walkAll() {
  bool found = false;
  while (mIter && mIter->more()) {
    mIter->next();
    found = true;
  }
  return found;
}

// A project without binaries gives an empty list, not an error.
HSTVector<HPIClBinary *> binaryList(const HPIProject *project, HPIClBinary *chosen) {
  HSTVector<HPIClBinary *> out;
  if (chosen) {
    out.push_back(chosen);
    return out;
  }
  std::unique_ptr<HSTFwdIter<HPIClBinary *>> iter(project->getClBinaryMgr()->createClBinaryIter());
  while (iter->more())
    out.push_back(iter->next());
  return out;
}

} // namespace HTCPiRunsHelpers
