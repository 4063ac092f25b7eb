/*
 * Stores each reason as its own heap object, so the pointers an iterator gives out stay valid when
 * later reasons are added.
 */
#include "HADAStaleReasons.h"

void HADAStaleReasons::add(const std::string &summary) {
  mReasons.push_back(std::make_unique<HADAStaleReason>(summary));
}

HSTFwdIter<const HADAStaleReason *> *HADAStaleReasons::createStaleReasonIter() const {
  std::vector<const HADAStaleReason *> items;
  for (const auto &r : mReasons)
    items.push_back(r.get());
  return new HSTSnapshotIter<const HADAStaleReason *>(std::move(items));
}
