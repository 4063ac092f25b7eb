// Fetching ahead in the walks over a large function's objects.
//
// A function of ten thousand operations no longer fits the second-level
// cache, and each walk (the analysis, the declarations, the states) reads
// an operation and its node from memory one after the other. Each walk
// asks for the objects a few steps ahead, so that those reads overlap
// with the work on the objects at hand.
#pragma once

#include <cstddef>

namespace fsmd {

// Asks for every cache line of *object; no effect on what the program does.
// A missing object (an operation without a node) is skipped.
template <class T> inline void prefetchObject(const T *object) {
  if (!object)
    return;
  const char *bytes = reinterpret_cast<const char *>(object);
  for (std::size_t offset = 0; offset < sizeof(T); offset += 64)
    __builtin_prefetch(bytes + offset);
}

// How far ahead a walk fetches: the objects a list points to, and the
// objects those point to, read by then from the first fetch.
constexpr std::size_t kFetchObjectsAhead = 16;
constexpr std::size_t kFetchLinkedAhead = 8;

} // namespace fsmd
