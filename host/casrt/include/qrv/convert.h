// Conversions between integers wider than 64 bits and reals that generated
// models call by name. A C++ integer converts to a real with one rounding,
// but SystemC's big integers convert digit by digit, rounding at each one,
// and read a real through its remainders; these convert exactly: an integer
// rounds once to the nearest real (ties to even), a real is cut towards zero.
#ifndef QRV_CONVERT_H
#define QRV_CONVERT_H

#include <systemc>

#include <cmath>
#include <cstdint>

namespace qrv_rtl {

namespace detail {

// The nearest T to the unsigned value of bits, rounded once: the 64 bits
// from the highest one bit down, with any one bit below them kept in the
// lowest place, round as the whole value does, since T has fewer than 63
// bits of mantissa.
template <class T> inline T realOfMagnitude(const sc_dt::sc_unsigned &bits) {
  int top = bits.length() - 1;
  while (top >= 0 && !bits[top].to_bool())
    --top;
  if (top < 64)
    return static_cast<T>(bits.to_uint64());
  const int shift = top - 63;
  const sc_dt::sc_unsigned high = bits >> shift;
  std::uint64_t word = high.to_uint64();
  for (int i = 0; i < shift; ++i)
    if (bits[i].to_bool()) {
      word |= 1;
      break;
    }
  return std::ldexp(static_cast<T>(word), shift);
}

// The integer part of |v| in W bits (v is in range for the conversion).
template <int W> inline sc_dt::sc_biguint<W> magnitudeOfReal(double v) {
  sc_dt::sc_biguint<W> r = 0;
  const double whole = std::trunc(std::fabs(v));
  if (!(whole >= 1))
    return r;
  int exponent = 0;
  const double fraction = std::frexp(whole, &exponent); // whole = fraction * 2^exponent
  // The 53 bits of the mantissa as an integer, exactly.
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  r = mantissa;
  if (exponent >= 53)
    r <<= exponent - 53;
  else
    r >>= 53 - exponent;
  return r;
}

} // namespace detail

// The unsigned value of x (a SystemC integer of any width) as a T.
template <class T, class X> inline T zvk_uitofp(const X &x) {
  sc_dt::sc_unsigned bits(x.length());
  bits = x;
  return detail::realOfMagnitude<T>(bits);
}

// The signed value of x (a SystemC signed integer of any width) as a T.
template <class T, class X> inline T zvk_sitofp(const X &x) {
  // One bit more holds the magnitude of the most negative value.
  sc_dt::sc_signed value(x.length() + 1);
  value = x;
  const bool negative = value < 0;
  if (negative)
    value = -value;
  sc_dt::sc_unsigned bits(x.length() + 1);
  bits = value;
  const T magnitude = detail::realOfMagnitude<T>(bits);
  return negative ? -magnitude : magnitude;
}

// v cut towards zero, as a W-bit unsigned integer.
template <int W> inline sc_dt::sc_biguint<W> zvk_fptoui(double v) { return detail::magnitudeOfReal<W>(v); }

// v cut towards zero, as the W bits of a signed integer.
template <int W> inline sc_dt::sc_biguint<W> zvk_fptosi(double v) {
  sc_dt::sc_biguint<W> r = detail::magnitudeOfReal<W>(v);
  if (v < 0)
    r = -r;
  return r;
}

} // namespace qrv_rtl

#endif
