// Why a run is out of date: a list of reasons with one-line summaries.
#pragma once

#include "HSTFwdIter.h"

#include <memory>
#include <string>
#include <vector>

class HADAStaleReason {
public:
  explicit HADAStaleReason(std::string summary) : mSummary(std::move(summary)) {}
  const std::string &getStaleSummaryString() const { return mSummary; }

private:
  std::string mSummary;
};

class HADAStaleReasons {
public:
  void add(const std::string &summary);
  std::size_t size() const { return mReasons.size(); }
  // A new iterator the caller deletes.
  HSTFwdIter<const HADAStaleReason *> *createStaleReasonIter() const;

private:
  std::vector<std::unique_ptr<HADAStaleReason>> mReasons;
};
