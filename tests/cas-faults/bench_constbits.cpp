// Reductions and sign extensions of constants, of 1, 8 and 65 bits, beside
// those of a value read from a port: each expected bit is counted here over
// the constant's own bits, each extension made by filling the high bits
// with the sign bit.
#include "constbits.cas.h"

#include "SimCheck.h"

#include <cstdint>
#include <string>

using namespace qrv_cas_sim;

namespace {

// A constant of up to 128 bits as its two 64-bit halves.
struct Bits {
  std::uint64_t lo, hi;
  int width;
  bool bit(int i) const { return ((i < 64 ? lo >> i : hi >> (i - 64)) & 1) != 0; }
  int ones() const {
    int n = 0;
    for (int i = 0; i < width; ++i)
      n += bit(i) ? 1 : 0;
    return n;
  }
  // The value sign-extended to w bits, as a hexadecimal text.
  std::string extended(int w) const {
    Bits e{lo, hi, w};
    for (int i = width; i < w; ++i) {
      const std::uint64_t b = bit(width - 1) ? 1 : 0;
      if (i < 64)
        e.lo = (e.lo & ~(1ULL << i)) | (b << i);
      else
        e.hi = (e.hi & ~(1ULL << (i - 64))) | (b << (i - 64));
    }
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (int i = (w - 1) / 4 * 4; i >= 0; i -= 4) {
      int d = 0;
      for (int k = 3; k >= 0; --k)
        d = d * 2 + (i + k < w && e.bit(i + k) ? 1 : 0);
      text += digits[d];
    }
    return text;
  }
};

template <class T> std::string hex(const T &v) {
  std::string s = v.to_string(SC_HEX_US, false);
  const std::size_t first = s.find_first_not_of('0');
  return first == std::string::npos ? "0" : s.substr(first);
}

std::string trimmed(const std::string &s) {
  const std::size_t first = s.find_first_not_of('0');
  return first == std::string::npos ? "0" : s.substr(first);
}

} // namespace

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  Vuro_Sim_constbits m("constbits");
  sc_signal<sc_uint<8>> x;
  sc_signal<sc_uint<1>> rand1, rxor8, rxnor65, rnand8, ror65, rnor8, rxorx;
  sc_signal<sc_uint<8>> s1;
  sc_signal<sc_biguint<65>> s8;
  sc_signal<sc_uint<32>> s8p;
  sc_signal<sc_biguint<128>> s65;
  sc_signal<sc_uint<16>> sx;
  m.x(x), m.rand1(rand1), m.rxor8(rxor8), m.rxnor65(rxnor65), m.rnand8(rnand8), m.ror65(ror65), m.rnor8(rnor8);
  m.rxorx(rxorx), m.s1(s1), m.s8(s8), m.s8p(s8p), m.s65(s65), m.sx(sx);
  m.qrv_virtual_clock(clk);

  // The constants of the design, bit for bit.
  const Bits one1{1, 0, 1}, b5{0xb5, 0, 8}, wide{1, 1, 65}, ff{0xff, 0, 8}, top65{0, 1, 65}, zero8{0, 0, 8};
  const Bits minus3{0xfd, 0, 8}, hundred{100, 0, 8};

  SimCheck check;
  for (std::uint64_t in : {0x00ULL, 0x01ULL, 0x7fULL, 0x80ULL, 0xa5ULL, 0xffULL}) {
    x.write(in);
    sc_start(1, SC_NS);
    check.equal(rand1.read().to_uint64(), one1.ones() == 1 ? 1u : 0u, "and_reduce i1 1", in);
    check.equal(rxor8.read().to_uint64(), b5.ones() % 2u, "xor_reduce i8 -75", in);
    check.equal(rxnor65.read().to_uint64(), 1u - wide.ones() % 2u, "xnor_reduce i65 2^64+1", in);
    check.equal(rnand8.read().to_uint64(), ff.ones() == 8 ? 0u : 1u, "nand_reduce i8 -1", in);
    check.equal(ror65.read().to_uint64(), top65.ones() > 0 ? 1u : 0u, "or_reduce i65 -2^64", in);
    check.equal(rnor8.read().to_uint64(), zero8.ones() == 0 ? 1u : 0u, "nor_reduce i8 0", in);
    check.equal(rxorx.read().to_uint64(), Bits{in, 0, 8}.ones() % 2u, "xor_reduce of x", in);
    check.equal(hex(s1.read()), trimmed(one1.extended(8)), "sext i1 1 to i8", in);
    check.equal(hex(s8.read()), trimmed(minus3.extended(65)), "sext i8 -3 to i65", in);
    check.equal(hex(s8p.read()), trimmed(hundred.extended(32)), "sext i8 100 to i32", in);
    check.equal(hex(s65.read()), trimmed(top65.extended(128)), "sext i65 -2^64 to i128", in);
    check.equal(hex(sx.read()), trimmed(Bits{in, 0, 8}.extended(16)), "sext of x to i16", in);
  }
  return check.result();
}
