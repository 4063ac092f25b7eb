// Conversions between reals and integers of 1 to 128 bits, both ways and
// through the host's casts: an integer rounds once to the nearest float or
// double (ties to even; a wide value through a double first would round
// twice), a real is cut towards zero. The bench rounds through the decimal
// text of each value, apart from the model.
#include "conversions.cas.h"

#include "SimCheck.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

using namespace qrv_cas_sim;

namespace {

// sc_uint holds at most 64 bits, so wider lanes switch to sc_biguint: W = 64 still gives sc_uint,
// W = 65 the big type.
template <int W> using Int = std::conditional_t<(W <= 64), sc_uint<W>, sc_biguint<W>>;

// The three lists may differ in length, since each is indexed modulo its own size; none may be
// empty, or that modulo divides by zero.
struct Values {
  std::vector<const char *> ints; // unsigned decimal
  // These feed both the unsigned and the signed conversion, so each must lie above -1 and below
  // 2^(W-1): for 8 bits, -0.75 cuts to 0 and the largest is just under 128.
  std::vector<double> doubles;    // in range of every conversion of the width
  // Only the signed conversion reads these, so they may go down to -2^(W-1): for 1 bit, -1.5 cuts
  // to -1, the lowest value there.
  std::vector<float> floats;      // in range of the signed conversion
};

// The integer part of v as the W bits of a two's-complement integer.
template <int W> sc_biguint<W> cut(double v) {
  char text[512];
  // After trunc there is no fraction left for printf to round; the longest finite double has 309
  // digits, which fits the buffer.
  std::snprintf(text, sizeof text, "%.0f", std::trunc(v));
  // The extra bit lets both a negative value and an unsigned one up to 2^W - 1 fit before the cut.
  sc_bigint<W + 1> exact;
  exact = text;
  sc_biguint<W> bits;
  // Keeps the low W bits: -100.5 in 8 bits becomes -100, then 0x9c.
  bits = exact;
  return bits;
}

template <int W> struct Lane {
  // a, r and q drive the model; the other signals carry its results. An sc_signal ignores a write
  // equal to its value, and 0.0 equals -0.0, whereas an sc_buffer takes every write.
  sc_signal<Int<W>> a, iu, it, is, ic;
  sc_buffer<double> r, ud, sd, hu;
  sc_buffer<float> q, uf, sf;
  const Values &values;

  // Only a reference is kept, so the table must outlive the lane.
  explicit Lane(const Values &v) : values(v) {}

  // Short lists wrap: in the 8-bit lane k = 8 picks integer 8 % 7 = 1 and real 8 % 6 = 2.
  void offer(std::size_t k) {
    Int<W> x;
    x = values.ints[k % values.ints.size()];
    a.write(x);
    r.write(values.doubles[k % values.doubles.size()]);
    q.write(values.floats[k % values.floats.size()]);
  }

  // Takes the inputs from the lists again instead of the ports, so k must be the one last given to
  // offer.
  void check(SimCheck &c, std::size_t k) {
    sc_biguint<W> u;
    u = values.ints[k % values.ints.size()];
    sc_bigint<W> s;
    // Same bits, read as signed: 255 in 8 bits becomes -1.
    s = u;
    const std::string ut = u.to_string(SC_DEC, false), st = s.to_string(SC_DEC, false);
    const std::string what = std::to_string(W) + " bits, " + ut;
    // The decimal text is exact, so strtof rounds once. For 2^64 + 2^40 + 1 it gives 2^64 + 2^41;
    // by way of a double the final 1 is lost, and the tie falls to 2^64.
    c.equal(uf.read(), std::strtof(ut.c_str(), nullptr), "uitofp float", what);
    c.equal(ud.read(), std::strtod(ut.c_str(), nullptr), "uitofp double", what);
    c.equal(hu.read(), std::strtod(ut.c_str(), nullptr), "unsigned host cast to double", what);
    c.equal(sf.read(), std::strtof(st.c_str(), nullptr), "sitofp float", what);
    c.equal(sd.read(), std::strtod(st.c_str(), nullptr), "host sitofp double", what);
    const double rv = values.doubles[k % values.doubles.size()];
    const float qv = values.floats[k % values.floats.size()];
    const std::string real = std::to_string(W) + " bits, " + std::to_string(rv);
    // Brings sc_uint and sc_biguint to one type, so that both sides of a comparison print their
    // hexadecimal text alike.
    auto bits = [](const Int<W> &v) {
      sc_biguint<W> b;
      b = v;
      return b.to_string(SC_HEX);
    };
    // One expected value serves fptoui and fptosi, because in the range kept by the doubles both
    // yield the same bits.
    c.equal(bits(iu.read()), cut<W>(rv).to_string(SC_HEX), "fptoui", real);
    c.equal(bits(it.read()), cut<W>(rv).to_string(SC_HEX), "fptosi", real);
    c.equal(bits(ic.read()), cut<W>(rv).to_string(SC_HEX), "unsigned host cast from double", real);
    // The float widens to double exactly, so cut sees the same value.
    c.equal(bits(is.read()), cut<W>(qv).to_string(SC_HEX), "host fptosi from float", std::to_string(W), qv);
  }
};

// Rows are picked by position in sc_main, so their order must follow the lane widths.
const Values kValues[] = {
    // 1 bits
    {{"0", "1", "1", "1", "0", "0", "1"},
     {0x0.0p+0, -0x1.8000000000000p-1, 0x1.8000000000000p-1, 0x1.fffffffffffffp-1},
     {-0x1.8000000000000p-1f, -0x1.8000000000000p+0f, -0x1.0000000000000p+0f, 0x1.fffffe0000000p-1f}},
    // 8 bits
    {{"0", "1", "255", "128", "127", "90", "254"},
     {0x0.0p+0, -0x1.8000000000000p-1, 0x1.8000000000000p-1, 0x1.fffffffffffffp+6, 0x1.0200000000000p+6,
      0x1.8ff5c28f5c28fp+6},
     {-0x1.8000000000000p-1f, -0x1.8000000000000p+0f, -0x1.0000000000000p+7f, 0x1.fffffe0000000p+6f,
      0x1.a000000000000p+1f, -0x1.9200000000000p+6f}},
    // 32 bits
    {{"0", "1", "4294967295", "2147483648", "2147483647", "1515870810", "4294967294"},
     {0x0.0p+0, -0x1.8000000000000p-1, 0x1.8000000000000p-1, 0x1.fffffffffffffp+30, 0x1.0000000200000p+30,
      0x1.8ff5c28f5c28fp+6},
     {-0x1.8000000000000p-1f, -0x1.8000000000000p+0f, -0x1.0000000000000p+31f, 0x1.fffffe0000000p+30f,
      0x1.a000000000000p+1f, -0x1.9200000000000p+6f}},
    // 64 bits
    {{"0", "1", "18446744073709551615", "9223372036854775808", "9223372036854775807", "6510615555426900570",
      "18446744073709551614"},
     {0x0.0p+0, -0x1.8000000000000p-1, 0x1.8000000000000p-1, 0x1.fffffffffffffp+62, 0x1.0000000000000p+62,
      0x1.8ff5c28f5c28fp+6},
     {-0x1.8000000000000p-1f, -0x1.8000000000000p+0f, -0x1.0000000000000p+63f, 0x1.fffffe0000000p+62f,
      0x1.a000000000000p+1f, -0x1.9200000000000p+6f}},
    // 65 bits
    {{"0", "1", "36893488147419103231", "18446744073709551616", "18446744073709551615", "18446744073709553664",
      "18446744073709553665", "18446745173221179392", "18446745173221179393", "18446742974197923839"},
     {0x0.0p+0, -0x1.8000000000000p-1, 0x1.8000000000000p-1, 0x1.fffffffffffffp+63, 0x1.0000000000000p+63,
      0x1.8ff5c28f5c28fp+6, 0x1.158e460913d00p+63},
     {-0x1.8000000000000p-1f, -0x1.8000000000000p+0f, -0x1.0000000000000p+64f, 0x1.fffffe0000000p+63f,
      0x1.a000000000000p+1f, -0x1.9200000000000p+6f}},
    // 100 bits
    {{"0", "1", "1267650600228229401496703205375", "633825300114114700748351602688", "633825300114114700748351602687",
      "18446744073709553664", "18446744073709553665", "18446745173221179392", "18446745173221179393",
      "1267650600209782656323482025983"},
     {0x0.0p+0, -0x1.8000000000000p-1, 0x1.8000000000000p-1, 0x1.fffffffffffffp+98, 0x1.0000000000000p+98,
      0x1.8ff5c28f5c28fp+6, 0x1.158e460913d00p+63},
     {-0x1.8000000000000p-1f, -0x1.8000000000000p+0f, -0x1.0000000000000p+99f, 0x1.fffffe0000000p+98f,
      0x1.a000000000000p+1f, -0x1.9200000000000p+6f}},
    // 128 bits
    {{"0", "1", "340282366920938463463374607431768211455", "170141183460469231731687303715884105728",
      "170141183460469231731687303715884105727", "18446744073709553664", "18446744073709553665", "18446745173221179392",
      "18446745173221179393", "340282366920938463444927862258547032063"},
     {0x0.0p+0, -0x1.8000000000000p-1, 0x1.8000000000000p-1, 0x1.fffffffffffffp+126, 0x1.0000000000000p+126,
      0x1.8ff5c28f5c28fp+6, 0x1.158e460913d00p+63},
     {-0x1.8000000000000p-1f, -0x1.8000000000000p+0f, -0x1.0000000000000p+127f, 0x1.fffffe0000000p+126f,
      0x1.a000000000000p+1f, -0x1.9200000000000p+6f}},
};

} // namespace

// W is pasted into the port names (a65, r65), so it must be a literal number, equal to the lane's
// width.
#define BIND(W, l)                                                                                                     \
  m.a##W(l.a), m.r##W(l.r), m.q##W(l.q), m.uf##W(l.uf), m.ud##W(l.ud), m.sf##W(l.sf), m.sd##W(l.sd), m.hu##W(l.hu),    \
      m.iu##W(l.iu), m.it##W(l.it), m.is##W(l.is), m.ic##W(l.ic)

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset;
  Vuro_Sim_conversions m("conversions");
  Handshake hs;
  hs.bind(m, clk, reset);
  Lane<1> l1(kValues[0]);
  Lane<8> l8(kValues[1]);
  Lane<32> l32(kValues[2]);
  Lane<64> l64(kValues[3]);
  Lane<65> l65(kValues[4]);
  Lane<100> l100(kValues[5]);
  Lane<128> l128(kValues[6]);
  // SystemC wants ports bound before simulation starts, hence ahead of the reset.
  BIND(1, l1);
  BIND(8, l8);
  BIND(32, l32);
  BIND(64, l64);
  BIND(65, l65);
  BIND(100, l100);
  BIND(128, l128);
  pulseReset(reset);

  SimCheck check;
  // Ten is the length of the longest integer list; a longer one needs a higher bound, or its tail
  // goes unused.
  for (std::size_t k = 0; k < 10; ++k) {
    // One call converts for all seven widths, so every lane must have its inputs written first.
    l1.offer(k), l8.offer(k), l32.offer(k), l64.offer(k), l65.offer(k), l100.offer(k), l128.offer(k);
    check.that(hs.call(), "the call finishes");
    // A written signal shows its new value only after an update, so time moves on before the
    // results are read.
    sc_start(1, SC_NS);
    l1.check(check, k), l8.check(check, k), l32.check(check, k), l64.check(check, k);
    l65.check(check, k), l100.check(check, k), l128.check(check, k);
  }
  return check.result();
}
