// Per-value data of one function, found by the value's id. A function's
// values are numbered as they are built, so their ids lie in one narrow
// range: a vector indexed from the lowest of them finds each value with one
// index, next to the values printed before and after it. A value outside
// the range, or one whose id a value already held shares (values made by
// hand may), is kept in a hash map instead. Looked up only, never walked,
// so no order of it reaches the output.
#pragma once

#include "fsmd/StgValue.h"

#include <llvm/ADT/DenseMap.h>

#include <cstddef>
#include <vector>

namespace fsmd {

template <class T> class ValueTable {
public:
  // Makes room for the ids lowest to highest, at most maxSlots of them;
  // forgets every entry.
  void reset(int lowest, int highest, std::size_t maxSlots) {
    mSlots.clear();
    mOthers.clear();
    mBase = lowest;
    if (highest < lowest)
      return;
    const auto span = static_cast<std::size_t>(static_cast<long long>(highest) - lowest) + 1;
    mSlots.resize(span < maxSlots ? span : maxSlots);
  }

  // The entry of v, value-initialised when new. The reference stays valid
  // until the next entry is made.
  T &operator[](const StgValue *v) {
    if (Slot *slot = slotOf(v)) {
      if (!slot->key)
        slot->key = v;
      if (slot->key == v)
        return slot->value;
    }
    return mOthers[v];
  }

private:
  struct Slot {
    const StgValue *key = nullptr;
    T value{};
  };

  Slot *slotOf(const StgValue *v) {
    const long long index = static_cast<long long>(v->getId()) - mBase;
    if (index < 0 || static_cast<std::size_t>(index) >= mSlots.size())
      return nullptr;
    return &mSlots[static_cast<std::size_t>(index)];
  }

  int mBase = 0;
  std::vector<Slot> mSlots;
  llvm::DenseMap<const StgValue *, T> mOthers;
};

} // namespace fsmd
