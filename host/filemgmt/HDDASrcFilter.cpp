/*
 * Applies the enabled, database and type tests in turn; the visibility and composite settings take
 * no part in the result.
 */
#include "HDDASrcFilter.h"

#include "HDDASrcFile.h"
#include "HDDASrcFileType.h"

bool HDDASrcFilter::passes(const HDDASrcFile &file) const {
  if (mExcludeDisabled && !file.isEnabled())
    return false;
  if (mExcludeDbData && file.isDbData())
    return false;
  if (!mTypes.empty() && mTypes.count(file.getFileType()->getId()) == 0)
    return false;
  return true;
}
