/*
 * Implements the option check and the file set walk used by the listing commands.
 */
#include "HTCPiListingHelpers.h"

#include "HADAFileMgr.h"
#include "HADAFileSet.h"
#include "HADAFileSetFilter.h"
#include "HTCErrors.h"

namespace HTCPiListingHelpers {

void checkNocase(bool regexp, bool nocase) {
  if (nocase && !regexp)
    throw HTCErrors::command_failed("'-nocase' is only valid with '-regexp'");
}

std::vector<HADAFileSet *> allFileSets(HADAFileMgr *fileMgr) {
  HADAFileSetFilter setFilter;
  // Turned off explicitly so that disabled sets are returned too.
  setFilter.setExcludeDisabled(false);
  std::vector<HADAFileSet *> sets;
  std::unique_ptr<HSTFwdIter<HADAFileSet *>> iter(fileMgr->createFileSetIter(&setFilter));
  // Null entries are dropped, so callers can dereference each returned pointer.
  while (iter->more())
    if (HADAFileSet *set = iter->next())
      sets.push_back(set);
  return sets;
}

} // namespace HTCPiListingHelpers
