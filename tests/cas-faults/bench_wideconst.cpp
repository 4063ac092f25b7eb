// Constants of a 72-bit type: a negative mask, a negative bound of a signed
// compare, a constant above 2^64 and a constant table holding elements
// above 2^64 and a negative one. The expected values are computed here in
// 128-bit integers cut to 72 bits.
#include "wideconst.cas.h"

#include "SimCheck.h"

#include <cstdint>
#include <string>

using namespace qrv_cas_sim;

namespace {

using u128 = unsigned __int128;
const u128 kMask72 = (static_cast<u128>(1) << 72) - 1;

// The value goes in as two 64-bit halves. The shift by 64 keeps only the low 8 bits of the upper
// half, so bits from 72 up are dropped.
sc_biguint<72> toBig(u128 v) {
  sc_biguint<72> r = static_cast<std::uint64_t>(v >> 64);
  r <<= 64;
  r |= static_cast<std::uint64_t>(v);
  return r;
}

u128 fromBig(const sc_biguint<72> &v) {
  return (static_cast<u128>(v.range(71, 64).to_uint64()) << 64) | v.range(63, 0).to_uint64();
}

// Two's complement of a 72-bit pattern, compared as signed.
bool signedLess(u128 a, u128 b) {
  // Flipping bit 71 turns signed order into unsigned order. Both arguments must fit in 72 bits, so
  // the casts stay non-negative: -5 becomes 2^71 - 5 and 0 becomes 2^71, hence -5 is less.
  const u128 sign = static_cast<u128>(1) << 71;
  return static_cast<__int128>((a ^ sign)) < static_cast<__int128>((b ^ sign));
}

// Builds constants too wide for an integer literal. The text must hold decimal digits only, and
// its value must fit in 128 bits.
u128 decimal(const char *text) {
  u128 v = 0;
  for (const char *p = text; *p; ++p)
    v = v * 10 + static_cast<unsigned>(*p - '0');
  return v;
}

std::string text(u128 v) {
  std::string s;
  // The body runs at least once, so zero gives "0" rather than an empty string.
  do {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v != 0);
  return s;
}

} // namespace

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  Vuro_Sim_wideconst m("wideconst");
  sc_signal<sc_biguint<72>> a, flip, big, elem, ret;
  sc_signal<sc_uint<1>> below;
  m.a(a), m.flip(flip), m.below(below), m.big(big), m.elem(elem), m.ret_result(ret);
  m.qrv_virtual_clock(clk);

  // Negative constants are 72-bit patterns: -2 is 2^72 - 2, one below the all-ones mask.
  const u128 minusTwo = kMask72 - 1;
  const u128 minusFive = kMask72 - 4;
  const u128 minusThree = kMask72 - 2;
  const u128 addend = decimal("123456789012345678901");
  const u128 tab0 = decimal("4722366482869645213695");
  const u128 tab2 = decimal("36893488147419103233");

  SimCheck check;
  // The inputs straddle the compare bound (-5 is not less, -6 is) and both ends of the signed
  // range, 2^71 and 2^71 - 1.
  const u128 inputs[] = {0,
                         1,
                         5,
                         minusFive,
                         minusFive - 1,
                         kMask72,
                         static_cast<u128>(1) << 71,
                         (static_cast<u128>(1) << 71) - 1,
                         decimal("4000000000000000000000"),
                         0x1234};
  for (u128 in : inputs) {
    a.write(toBig(in));
    // There is no handshake here; the nanosecond lets the written input reach the outputs before
    // they are read.
    sc_start(1, SC_NS);
    const std::string at = text(in);
    check.equal(text(fromBig(flip.read())), text((in ^ minusTwo) & kMask72), "a ^ -2", at);
    check.equal(below.read().to_uint64(), signedLess(in, minusFive) ? 1u : 0u, "a < -5 signed", at);
    check.equal(text(fromBig(big.read())), text((in + addend) & kMask72), "a + 123456789012345678901", at);
    // The sum needs the mask: (2^72 - 1) + (2^65 + 1) leaves 2^65.
    check.equal(text(fromBig(elem.read())), text((tab0 + tab2) & kMask72), "tab[0] + tab[2]", at);
    check.equal(text(fromBig(ret.read())), text((in + minusThree) & kMask72), "a + tab[1]", at);
  }
  return check.result();
}
