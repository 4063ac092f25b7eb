// Bit operations that generated models call by name: leading and trailing
// zero counts, population count and part set. Operands may be C integers or
// any SystemC integer or vector type; the widths in the template arguments
// are those of the scheduled operation.
#ifndef QRV_BITOPS_H
#define QRV_BITOPS_H

#include "qrv/index.h"

#include <systemc>

#include <climits>
#include <type_traits>

namespace qrv_rtl {

namespace detail {

template <class X> inline int widthOf(const X &x) {
  if constexpr (std::is_integral_v<X>)
    return static_cast<int>(sizeof(X) * CHAR_BIT);
  else
    return x.length();
}

// The low `width` bits of x, as an unsigned vector of exactly that width.
template <class X> inline sc_dt::sc_unsigned bitsOf(const X &x, int width) {
  sc_dt::sc_unsigned bits(width);
  bits = x;
  return bits;
}

// A count kept to the RW bits of the result it is assigned to.
template <int RW> inline unsigned long long truncate(unsigned long long n) {
  if constexpr (RW >= 64)
    return n;
  else
    return n & ((1ULL << RW) - 1);
}

} // namespace detail

// Number of zero bits above the highest one bit in the low XW bits of x.
template <int RW, int XW, class X> inline unsigned long long zvk_ctlz(const X &x) {
  static_assert(RW > 0 && XW > 0, "widths must be positive");
  const sc_dt::sc_unsigned bits = detail::bitsOf(x, XW);
  unsigned long long n = 0;
  for (int i = XW - 1; i >= 0 && !bits[i].to_bool(); --i)
    ++n;
  return detail::truncate<RW>(n);
}

// Number of zero bits below the lowest one bit in the low XW bits of x.
template <int RW, int XW, class X> inline unsigned long long zvk_cttz(const X &x) {
  static_assert(RW > 0 && XW > 0, "widths must be positive");
  const sc_dt::sc_unsigned bits = detail::bitsOf(x, XW);
  unsigned long long n = 0;
  for (int i = 0; i < XW && !bits[i].to_bool(); ++i)
    ++n;
  return detail::truncate<RW>(n);
}

// Number of one bits of x over its own width.
template <class X> inline unsigned zvk_ctpop(const X &x) {
  const int width = detail::widthOf(x);
  const sc_dt::sc_unsigned bits = detail::bitsOf(x, width);
  unsigned n = 0;
  for (int i = 0; i < width; ++i)
    n += bits[i].to_bool() ? 1 : 0;
  return n;
}

// src (SW bits) with bits lo..hi replaced by the low bits of rep (RW bits,
// zero-extended to the range); when lo is above hi the range runs downwards
// and takes rep's bits in reverse order.
// Bits of the range beyond the width of src are ignored.
template <int DW, int SW, int RW, int LW, int HW, class S, class R, class L, class H>
inline sc_dt::sc_biguint<DW> zvk_partset(const S &src, const R &rep, const L &lo, const H &hi) {
  static_assert(DW > 0 && SW > 0 && RW > 0, "widths must be positive");
  sc_dt::sc_unsigned out = detail::bitsOf(src, SW);
  const sc_dt::sc_unsigned r = detail::bitsOf(rep, RW);
  const std::uint64_t l = toIndex(lo);
  const std::uint64_t h = toIndex(hi);
  const bool down = l > h;
  const std::uint64_t first = down ? h : l;
  const std::uint64_t last = down ? l : h;
  for (std::uint64_t b = first; b <= last && b < static_cast<std::uint64_t>(SW); ++b) {
    // A part narrower than the range is zero-extended, as when a value
    // is assigned to a range.
    const std::uint64_t k = down ? last - b : b - first;
    out[static_cast<int>(b)] = k < static_cast<std::uint64_t>(RW) && r[static_cast<int>(k)].to_bool();
  }
  sc_dt::sc_biguint<DW> result;
  result = out;
  return result;
}

} // namespace qrv_rtl

#endif
