// Memory a reader needs only while it reads, taken straight from the system
// in whole pages and handed back whole: it never shares the heap with the
// model being built, so releasing it cannot leave holes the heap keeps
// resident under the model.
#pragma once

#include <cstddef>

namespace HPIPageMemory {

// A byte buffer in pages of its own, grown by remapping; always followed by
// one NUL byte past size().
class Buffer {
public:
  Buffer() = default;
  ~Buffer();
  Buffer(const Buffer &) = delete;
  Buffer &operator=(const Buffer &) = delete;

  void reserve(std::size_t capacity);
  void append(const char *data, std::size_t size);
  char *data() { return mData; }
  std::size_t size() const { return mSize; }
  // Gives the whole pages between from and to back to the system: a
  // reader is done with that part of the text. They read as NUL bytes
  // afterwards. Returns where the page holding to begins, from where a
  // later release goes on.
  const char *release(const char *from, const char *to);

private:
  char *mData = nullptr;
  std::size_t mSize = 0;
  std::size_t mMapped = 0; // bytes mapped, at least mSize + 1 once used
};

// A block of at least size bytes in pages of its own and its release, in
// the form of plain allocation functions (a parser's memory pool takes
// these). Throws std::bad_alloc when the system has no memory.
void *allocateBlock(std::size_t size);
void freeBlock(void *block);

} // namespace HPIPageMemory
