// Bit counts at 1, 13, 32, 48 and 64 bits and a part set with a 40-bit
// replacement: each count is computed here bit by bit over the operand's
// own width, the part set by replacing the bits one at a time.
#include "bitcount.cas.h"

#include "SimCheck.h"

#include <cstdint>
#include <vector>

using namespace qrv_cas_sim;

namespace {

// Drives the bit count module with fixed operands and compares its outputs with plain C++ models
// of the same operations. sc_main binds the signals, then for each operand writes the inputs, runs
// the simulation for 1 ns and reads the results, first for the counts and then for the part set.
// mask() cuts operands and counts to a lane's width; 64 bits is a case of its own because shifting
// a 64-bit value by 64 is undefined.
std::uint64_t mask(int w) { return w >= 64 ? ~0ULL : (1ULL << w) - 1; }

// Walks down from bit w-1 to the first set bit. For 6 at 13 bits, bits 12 to 3 are clear, which
// gives 10; a zero operand runs through the whole width and gives w.
std::uint64_t leadingZeros(std::uint64_t x, int w) {
  std::uint64_t n = 0;
  for (int i = w - 1; i >= 0 && !((x >> i) & 1); --i)
    ++n;
  // The count is returned in the operand's width. Even one bit is enough here: zero at width 1
  // counts 1, which mask(1) keeps.
  return n & mask(w);
}

// The same walk upwards from bit 0, so 0x1000 at 13 bits gives 12 and zero again gives w.
std::uint64_t trailingZeros(std::uint64_t x, int w) {
  std::uint64_t n = 0;
  for (int i = 0; i < w && !((x >> i) & 1); ++i)
    ++n;
  return n & mask(w);
}

// src with bits lo..hi (lo <= hi, both below 64) taken from rep's low bits.
std::uint64_t partSet(std::uint64_t src, std::uint64_t rep, unsigned lo, unsigned hi) {
  for (unsigned b = lo; b <= hi && b < 64; ++b) {
    const unsigned k = b - lo;
    // The replacement has 40 bits, so target bits from lo + 40 upwards would keep src's value. A
    // range narrower than 40 leaves rep's upper bits unused: 30 to 63 takes only its low 34.
    const std::uint64_t bit = k < 40 ? (rep >> k) & 1 : 0;
    if (k < 40)
      src = (src & ~(1ULL << b)) | (bit << b);
  }
  return src;
}

template <int W> struct Lane { sc_signal<sc_uint<W>> x, lz, tz; };

} // namespace

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  Vuro_Sim_bitcount m("bitcount");
  Lane<1> l1;
  Lane<13> l13;
  Lane<32> l32;
  Lane<48> l48;
  Lane<64> l64;
  sc_signal<sc_uint<64>> src, ret;
  sc_signal<sc_uint<40>> rep;
  sc_signal<sc_uint<8>> lo, hi;
  // Ports have to be bound before the first sc_start, which ends elaboration.
  m.x1(l1.x), m.lz1(l1.lz), m.tz1(l1.tz);
  m.x13(l13.x), m.lz13(l13.lz), m.tz13(l13.tz);
  m.x32(l32.x), m.lz32(l32.lz), m.tz32(l32.tz);
  m.x48(l48.x), m.lz48(l48.lz), m.tz48(l48.tz);
  m.x64(l64.x), m.lz64(l64.lz), m.tz64(l64.tz);
  m.src(src), m.rep(rep), m.lo(lo), m.hi(hi), m.ret_result(ret);
  m.qrv_virtual_clock(clk);

  SimCheck check;
  const std::vector<std::uint64_t> values = {0,
                                             1,
                                             2,
                                             6,
                                             0x1000,
                                             0x1fff,
                                             0x80000000ULL,
                                             0xffffffffULL,
                                             0x800000000000ULL,
                                             0x123456789abcULL,
                                             0x8000000000000000ULL,
                                             ~0ULL};
  for (std::uint64_t v : values) {
    // Each lane sees the operand cut to its width, so 0x80000000 is the top bit at 32 bits but
    // zero at 1 and 13.
    l1.x.write(v & mask(1));
    l13.x.write(v & mask(13));
    l32.x.write(v & mask(32));
    l48.x.write(v & mask(48));
    l64.x.write(v);
    // A signal write shows only after the simulation has advanced, so this step must stand between
    // writes and reads. The results are expected within 1 ns, a tenth of the clock period.
    sc_start(1, SC_NS);
    check.equal(l1.lz.read().to_uint64(), leadingZeros(v & mask(1), 1), "ctlz i1", v);
    check.equal(l1.tz.read().to_uint64(), trailingZeros(v & mask(1), 1), "cttz i1", v);
    check.equal(l13.lz.read().to_uint64(), leadingZeros(v & mask(13), 13), "ctlz i13", v);
    check.equal(l13.tz.read().to_uint64(), trailingZeros(v & mask(13), 13), "cttz i13", v);
    check.equal(l32.lz.read().to_uint64(), leadingZeros(v & mask(32), 32), "ctlz i32", v);
    check.equal(l32.tz.read().to_uint64(), trailingZeros(v & mask(32), 32), "cttz i32", v);
    check.equal(l48.lz.read().to_uint64(), leadingZeros(v & mask(48), 48), "ctlz i48", v);
    check.equal(l48.tz.read().to_uint64(), trailingZeros(v & mask(48), 48), "cttz i48", v);
    check.equal(l64.lz.read().to_uint64(), leadingZeros(v, 64), "ctlz i64", v);
    check.equal(l64.tz.read().to_uint64(), trailingZeros(v, 64), "cttz i64", v);
  }

  struct PartCase {
    std::uint64_t src, rep;
    unsigned lo, hi;
  };
  // The last case sets bits 4 and 5 alone and yields 0xffff0000ffff0030.
  const PartCase parts[] = {
      {0, 0xffffffffffULL, 8, 47},      // all 40 bits of the replacement
      {~0ULL, 0x8000000001ULL, 20, 59}, // its top bit lands at 59
      {0x0123456789abcdefULL, 0xa5a5a5a5a5ULL, 0, 39},
      {0x0123456789abcdefULL, 0xfedcba9876ULL, 30, 63},
      {0xffff0000ffff0000ULL, 0x3ULL, 4, 5},
  };
  for (const PartCase &c : parts) {
    src.write(c.src);
    rep.write(c.rep);
    lo.write(c.lo);
    hi.write(c.hi);
    sc_start(1, SC_NS);
    check.equal(ret.read().to_uint64(), partSet(c.src, c.rep, c.lo, c.hi), "partset", c.src, c.rep, c.lo, c.hi);
  }
  return check.result();
}
