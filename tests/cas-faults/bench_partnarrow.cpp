// Part sets whose part is narrower than the range: a 1-bit part over bits
// 39..64 of a 65-bit value and a 3-bit part over bits 4..11 of a 16-bit one.
// The part is zero-extended over the whole range, computed here bit by bit.
#include "partnarrow.cas.h"

#include "SimCheck.h"

#include <cstdint>

using namespace qrv_cas_sim;

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  Vuro_Sim_partnarrow m("partnarrow");
  sc_signal<sc_biguint<65>> x, r;
  sc_signal<sc_uint<16>> y, o;
  sc_signal<sc_uint<3>> p;
  m.x(x), m.y(y), m.p(p), m.o(o), m.ret_result(r);
  m.qrv_virtual_clock(clk);

  SimCheck check;
  const char *xs[] = {"0x1ffffffffffffffff", "0x0", "0x1234567890abcdef1"};
  const std::uint32_t ys[] = {0xffff, 0x0000, 0xa5a5};
  const std::uint32_t ps[] = {0x5, 0x7, 0x0};
  for (int k = 0; k < 3; ++k) {
    sc_biguint<65> xv;
    xv = xs[k];
    x.write(xv);
    y.write(ys[k]);
    p.write(ps[k]);
    sc_start(1, SC_NS);
    sc_biguint<65> want = xv;
    for (int b = 39; b <= 64; ++b)
      want[b] = b == 39;
    std::uint32_t mid = ys[k];
    for (int b = 4; b <= 11; ++b) {
      const std::uint32_t bit = b - 4 < 3 ? (ps[k] >> (b - 4)) & 1 : 0;
      mid = (mid & ~(1u << b)) | (bit << b);
    }
    check.equal(r.read().to_string(SC_HEX), want.to_string(SC_HEX), "1-bit part over 26 bits", xs[k]);
    check.equal(o.read().to_uint(), mid, "3-bit part over 8 bits", ys[k], ps[k]);
  }
  return check.result();
}
