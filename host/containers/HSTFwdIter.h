// The tool's forward iterator protocol: ask more(), then next() returns the
// current element and advances. Iterators are heap objects that the caller
// owns and deletes.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

template <class T> class HSTFwdIter {
public:
  virtual ~HSTFwdIter() = default;
  bool more() const { return mMore; }
  virtual T next() = 0;

protected:
  bool mMore = false;
};

// Iterates a snapshot taken at creation, so the model may change while a
// caller walks it without invalidating the iterator.
template <class T> class HSTSnapshotIter : public HSTFwdIter<T> {
public:
  explicit HSTSnapshotIter(std::vector<T> items) : mItems(std::move(items)) { this->mMore = !mItems.empty(); }
  T next() override {
    if (mPos >= mItems.size())
      return T{};
    T item = mItems[mPos++];
    this->mMore = mPos < mItems.size();
    return item;
  }

private:
  std::vector<T> mItems;
  std::size_t mPos = 0;
};

// Takes ownership of iter and gives its elements in order.
template <class T> std::vector<T> HSTCollect(HSTFwdIter<T> *iter) {
  std::unique_ptr<HSTFwdIter<T>> owner(iter);
  std::vector<T> out;
  while (owner->more())
    out.push_back(owner->next());
  return out;
}
