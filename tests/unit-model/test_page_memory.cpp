/*
 * Checks the growing text buffer and the raw blocks of HPIPageMemory. The buffer is compared with
 * a std::string that receives the same pieces, and blocks are allocated, filled and freed at sizes
 * from one byte to more than 64 KB.
 */
#include "HPIPageMemory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Appends past what was reserved, from nothing and from a page's worth,
// keep every byte and the NUL after them.
TEST(PageMemoryTest, BufferGrowsAndStaysTerminated) {
  for (std::size_t reserved : {std::size_t(0), std::size_t(4096)}) {
    HPIPageMemory::Buffer buffer;
    buffer.reserve(reserved);
    // Even after reserve(0) the buffer must offer a readable, empty C string.
    ASSERT_NE(buffer.data(), nullptr);
    EXPECT_EQ(buffer.data()[0], '\0');
    std::string expected;
    // Piece lengths vary so that growth falls at uneven offsets: i = 100 gives "100" and three x,
    // 6 bytes. Together the pieces make 154575 bytes, far beyond either reservation.
    for (int i = 0; i < 3000; ++i) {
      const std::string piece = std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), 'x');
      buffer.append(piece.data(), piece.size());
      expected += piece;
    }
    ASSERT_EQ(buffer.size(), expected.size()) << reserved;
    EXPECT_EQ(std::string(buffer.data(), buffer.size()), expected) << reserved;
    EXPECT_EQ(buffer.data()[buffer.size()], '\0') << reserved;
  }
}

TEST(PageMemoryTest, BlocksAreAlignedAndWritable) {
  for (std::size_t size : {std::size_t(1), std::size_t(4096), std::size_t(65536 + 40)}) {
    void *block = HPIPageMemory::allocateBlock(size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
    // Writing the full size touches the last byte too, not just the start of the block.
    std::memset(block, 0x5a, size);
    HPIPageMemory::freeBlock(block);
  }
  // Freeing null must be accepted, as with free().
  HPIPageMemory::freeBlock(nullptr);
}

} // namespace
