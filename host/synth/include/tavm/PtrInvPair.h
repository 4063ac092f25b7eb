#pragma once

#include <cstdint>

namespace tavm {

// A pointer with an inversion flag kept in bit 1 of the pointer word; the
// two low bits are masked off to reach the pointee, which must therefore be
// aligned to at least 4 bytes.
template <typename T> class PtrInvPair {
public:
  static constexpr std::uintptr_t InvBit = 0x2;
  static constexpr std::uintptr_t LowMask = 0x3;

  PtrInvPair() = default;
  PtrInvPair(T *pointer, bool inverted) : mWord(reinterpret_cast<std::uintptr_t>(pointer) | (inverted ? InvBit : 0)) {
    static_assert(alignof(T) >= 4, "the pointee must leave the two low bits free");
  }

  T *getPointer() const { return reinterpret_cast<T *>(mWord & ~LowMask); }
  bool isInverted() const { return (mWord & InvBit) != 0; }
  std::uintptr_t getOpaqueValue() const { return mWord; }

  T *operator->() const { return getPointer(); }
  T &operator*() const { return *getPointer(); }

  bool operator==(const PtrInvPair &other) const { return mWord == other.mWord; }
  bool operator!=(const PtrInvPair &other) const { return mWord != other.mWord; }

private:
  std::uintptr_t mWord = 0;
};

} // namespace tavm
