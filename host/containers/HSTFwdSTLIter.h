// A forward iterator of the tool's protocol over a range of a vector, for
// handing a vector of source files or strings to the tool's file iterators.
// The vector must outlive the iterator and stay unchanged meanwhile.
#pragma once

#include "HSTFwdIter.h"

#include <iterator>

template <class It> class HSTFwdSTLIter : public HSTFwdIter<typename std::iterator_traits<It>::value_type> {
public:
  using value_type = typename std::iterator_traits<It>::value_type;

  HSTFwdSTLIter(It begin, It end) : mCurrent(begin), mNext(begin), mEnd(end) { this->mMore = begin != end; }

  // Call only while more() is true.
  value_type next() override {
    mCurrent = mNext;
    ++mNext;
    this->mMore = mNext != mEnd;
    return *mCurrent;
  }

private:
  It mCurrent;
  It mNext;
  It mEnd;
};
