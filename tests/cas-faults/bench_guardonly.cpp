// Values read only by the guard of an operation: a compare made in state 1
// and a masked value made in state 2 guard an output write in state 3. The
// model keeps both from state to state like any other value.
#include "guardonly.cas.h"

#include "SimCheck.h"

#include <cstdint>

using namespace qrv_cas_sim;

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset;
  Vuro_Sim_guardonly m("guardonly");
  Handshake hs;
  sc_signal<sc_uint<32>> x, o;
  sc_signal<sc_uint<8>> s, r;
  hs.bind(m, clk, reset);
  m.x(x), m.s(s), m.o(o), m.ret_result(r);
  pulseReset(reset);

  SimCheck check;
  const std::uint32_t cases[][2] = {{11, 0}, {11, 2}, {10, 0}, {0xffffffffu, 7}, {12345, 6}, {3, 1}};
  for (const auto &c : cases) {
    x.write(c[0]);
    s.write(c[1]);
    check.that(hs.call(), "guarded write finishes");
    const bool write = c[0] > 10 && (c[1] & 3) != 2;
    check.equal(o.read().to_uint64(), write ? std::uint32_t(c[0] + 1) : 0u, "guarded write", c[0], c[1]);
  }
  return check.result();
}
