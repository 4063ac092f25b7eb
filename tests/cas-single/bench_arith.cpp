// Simulates the generated model of the arithmetic table (designs/arith.json):
// signed and unsigned arithmetic, shifts, divisions, remainders,
// comparisons, selects and casts at widths 1, 8, 32 and 64, floating-point
// arithmetic and compares, and constant operands. For each input vector
// every output is checked against the C expression of arith_cases.inc.
#include "arith.cas.h"

#include "SimCheck.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace qrv_cas_sim;

namespace {

// A 1-bit value read as signed: 0 or -1.
int sx1(std::uint8_t x) { return (x & 1u) ? -1 : 0; }

std::uint32_t bitsOf(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}
std::uint64_t bitsOf(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}
float floatOf(std::uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}
double doubleOf(std::uint64_t b) {
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}

// Floating-point results match bit for bit; any NaN matches any NaN.
template <class T> bool sameFloat(T got, T want) {
  if (std::isnan(got) || std::isnan(want))
    return std::isnan(got) && std::isnan(want);
  return bitsOf(got) == bitsOf(want);
}

// One input vector. Divisors are never 0, signed divisions never overflow,
// shift amounts stay below the width, and the conversion sources cf, cd and
// nd fit every integer they are converted to.
struct In {
  std::uint8_t a1, b1, s1;
  std::uint8_t a8, b8, s8;
  std::uint32_t a32, b32, s32;
  std::uint64_t a64, b64, s64;
  float fa, fb, cf;
  double da, db, cd, nd;
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const In kVectors[] = {
    {1, 1, 0, 200, 7, 3, 0xdeadbeefu, 12345u, 31u, 0x8000000000000001ULL, 0xfffffffffffffff9ULL, 63, 1.5f, -0.25f,
     100.75f, 1e300, 3.0, 3e9 / 2, -123456.9},
    {0, 1, 0, 0x80, 0xfe, 7, 7u, 0xffffffffu, 0u, 0x8000000000000000ULL, 3, 1, static_cast<float>(kNaN), 1.0f, 0.0f,
     kInf, kInf, 0.0, -0.5},
    {1, 1, 0, 5, 200, 0, 0x80000000u, 2u, 16u, 5, 0x7fffffffffffffffULL, 32, -0.0f, 0.0f, 127.5f, kNaN, -1.0,
     2147483647.0, -2147483648.0},
    {0, 1, 0, 255, 1, 1, 0u, 0x80000000u, 1u, 0xffffffffffffffffULL, 0xfffffffffffffffeULL, 0, 3.4e38f, 3.4e38f, 1.0f,
     0.1, 0.3, 1.0, -1e9},
    {1, 1, 0, 77, 77, 5, 0x12345678u, 0x12345678u, 5u, 0x0123456789abcdefULL, 0x0123456789abcdefULL, 40, 2.0f, 2.0f,
     64.0f, -5.5, -5.5, 65536.25, -1.0},
    {0, 1, 0, 0x7f, 0x81, 2, 0x7fffffffu, 0x80000001u, 30u, 0x7fffffffffffffffULL, 0x8000000000000001ULL, 62,
     -std::numeric_limits<float>::infinity(), 7.0f, 3.9f, -kInf, 1e-310, 4294967.5, -0.0},
};

struct Results {
#define INT_CASE(k, W, label, expr) sc_signal<sc_uint<W>> r##k;
// A buffer takes every write: a signal would keep -0.0 when 0.0 follows.
#define FP_CASE(k, T, label, expr) sc_buffer<T> r##k;
#include "arith_cases.inc"
#undef INT_CASE
#undef FP_CASE
};

} // namespace

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  Vuro_Sim_arith model("arith");
  model.qrv_virtual_clock(clk);

  sc_signal<sc_uint<1>> a1, b1, s1;
  sc_signal<sc_uint<8>> a8, b8, s8;
  sc_signal<sc_uint<32>> a32, b32, s32;
  sc_signal<sc_uint<64>> a64, b64, s64;
  sc_signal<float> fa, fb, cf;
  sc_signal<double> da, db, cd, nd;
  model.a1(a1), model.b1(b1), model.s1(s1);
  model.a8(a8), model.b8(b8), model.s8(s8);
  model.a32(a32), model.b32(b32), model.s32(s32);
  model.a64(a64), model.b64(b64), model.s64(s64);
  model.fa(fa), model.fb(fb), model.cf(cf);
  model.da(da), model.db(db), model.cd(cd), model.nd(nd);

  Results res;
#define INT_CASE(k, W, label, expr) model.r##k(res.r##k);
#define FP_CASE(k, T, label, expr) model.r##k(res.r##k);
#include "arith_cases.inc"
#undef INT_CASE
#undef FP_CASE

  SimCheck check;
  int vector = 0;
  for (const In &in : kVectors) {
    a1.write(in.a1), b1.write(in.b1), s1.write(in.s1);
    a8.write(in.a8), b8.write(in.b8), s8.write(in.s8);
    a32.write(in.a32), b32.write(in.b32), s32.write(in.s32);
    a64.write(in.a64), b64.write(in.b64), s64.write(in.s64);
    fa.write(in.fa), fb.write(in.fb), cf.write(in.cf);
    da.write(in.da), db.write(in.db), cd.write(in.cd), nd.write(in.nd);
    sc_start(1, SC_NS);

#define INT_CASE(k, W, label, expr)                                                                                    \
  check.equal(res.r##k.read().to_uint64(), static_cast<std::uint64_t>(expr) & ((~0ULL) >> (64 - W)), label, "vector",  \
              vector);
#define FP_CASE(k, T, label, expr)                                                                                     \
  {                                                                                                                    \
    const T want = static_cast<T>(expr);                                                                               \
    check.that(sameFloat<T>(res.r##k.read(), want), label);                                                            \
    if (!sameFloat<T>(res.r##k.read(), want))                                                                          \
      std::cerr << "  vector " << vector << ": got " << res.r##k.read() << ", want " << want << "\n";                  \
  }
#include "arith_cases.inc"
#undef INT_CASE
#undef FP_CASE
    ++vector;
  }
  return check.result();
}
