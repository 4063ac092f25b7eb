/*
 * Takes memory straight from the system in whole pages. Buffer grows a single mapping, and
 * append() keeps a zero byte after the data; allocateBlock() gives each block its own mapping,
 * whose length freeBlock() reads from the header in front. A refused mapping surfaces as
 * std::bad_alloc.
 */
#include "HPIPageMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace HPIPageMemory {

namespace {

constexpr std::size_t kPage = 4096;

std::size_t roundUp(std::size_t n) { return (n + kPage - 1) / kPage * kPage; }

void *mapPages(std::size_t bytes) {
  void *p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (p == MAP_FAILED)
    throw std::bad_alloc();
  return p;
}

// A block keeps its mapped length in front of what it hands out; the
// header is a whole alignment unit so the rest stays aligned.
struct alignas(std::max_align_t) BlockHeader {
  std::size_t mapped;
};

} // namespace

Buffer::~Buffer() {
  if (mData)
    ::munmap(mData, mMapped);
}

void Buffer::reserve(std::size_t capacity) {
  // The extra byte is for the terminator: a capacity of 4095 fits one page, 4096 needs two.
  if (capacity + 1 <= mMapped)
    return;
  const std::size_t bytes = roundUp(capacity + 1);
  // mremap may move the data, so earlier pointers into the buffer go stale; on failure the old
  // mapping stays.
  void *p = mData ? ::mremap(mData, mMapped, bytes, MREMAP_MAYMOVE) : mapPages(bytes);
  if (p == MAP_FAILED)
    throw std::bad_alloc();
  mData = static_cast<char *>(p);
  mMapped = bytes;
}

void Buffer::append(const char *data, std::size_t size) {
  if (mSize + size + 1 > mMapped)
    reserve(std::max(mSize + size, 2 * mMapped));
  std::memcpy(mData + mSize, data, size);
  mSize += size;
  mData[mSize] = '\0';
}

const char *Buffer::release(const char *from, const char *to) {
  // Only whole pages inside the range go: addresses 4196 to 13000 drop 8192 to 12288 and return
  // 12288. Dropped pages stay mapped and read as zeros.
  const auto first = (reinterpret_cast<std::uintptr_t>(from) + kPage - 1) / kPage * kPage;
  const auto last = reinterpret_cast<std::uintptr_t>(to) / kPage * kPage;
  if (first >= last)
    return from;
  ::madvise(reinterpret_cast<void *>(first), last - first, MADV_DONTNEED);
  return to - (reinterpret_cast<std::uintptr_t>(to) - last);
}

void *allocateBlock(std::size_t size) {
  const std::size_t bytes = roundUp(sizeof(BlockHeader) + size);
  auto *header = static_cast<BlockHeader *>(mapPages(bytes));
  header->mapped = bytes;
  return header + 1;
}

void freeBlock(void *block) {
  if (!block)
    return;
  // block must be the exact pointer allocateBlock() returned.
  BlockHeader *header = static_cast<BlockHeader *>(block) - 1;
  ::munmap(header, header->mapped);
}

} // namespace HPIPageMemory
