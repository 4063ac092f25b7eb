/*
 * Creates, finds and lists binaries by name. Names are checked for use and for duplicates before a
 * binary is added, so getClBinary has at most one match and a failed creation changes nothing.
 */
#include "HPIClBinaryMgr.h"

#include "HEXError.h"
#include "HPINames.h"

HPIClBinary *HPIClBinaryMgr::createClBinary(const std::string &name, const std::string &target) {
  HPINames::checkFileNameOrError("OpenCL binary", name);
  if (getClBinary(name))
    throw HEXError("An OpenCL binary named '" + name + "' already exists");
  mBinaries.push_back(std::make_unique<HPIClBinary>(mProject, name, target));
  return mBinaries.back().get();
}

HPIClBinary *HPIClBinaryMgr::getClBinary(const std::string &name) const {
  for (const auto &b : mBinaries)
    if (b->getName() == name)
      return b.get();
  return nullptr;
}

HSTFwdIter<HPIClBinary *> *HPIClBinaryMgr::createClBinaryIter() const {
  std::vector<HPIClBinary *> items;
  // Copies the pointers, so binaries added later do not show up in this iterator.
  for (const auto &b : mBinaries)
    items.push_back(b.get());
  return new HSTSnapshotIter<HPIClBinary *>(std::move(items));
}
