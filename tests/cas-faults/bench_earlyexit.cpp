// A pipelined loop at II 2 over its two states that leaves from its first
// state: acc_next = acc * x + 5 is made in the second state, after the
// branch. Each iteration and the values after the loop must be those of the
// C loop.
#include "earlyexit.cas.h"

#include "SimCheck.h"

#include <cstdint>

using namespace qrv_cas_sim;

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset;
  Vuro_Sim_earlyexit m("earlyexit");
  Handshake hs;
  sc_signal<sc_uint<8>> n;
  sc_signal<sc_uint<32>> x, oacc, r;
  hs.bind(m, clk, reset);
  m.n(n), m.x(x), m.oacc(oacc), m.ret_result(r);
  pulseReset(reset);

  SimCheck check;
  const std::uint32_t cases[][2] = {{1, 3}, {2, 3}, {3, 7}, {5, 0xffffffffu}, {8, 12345}, {4, 2}};
  for (const auto &c : cases) {
    n.write(c[0]);
    x.write(c[1]);
    check.that(hs.call(), "loop finishes");
    std::uint32_t acc = 1, next = 0;
    for (std::uint32_t i = 0;; ++i) {
      next = acc * c[1] + 5u;
      if (i + 1 == c[0])
        break;
      acc = next;
    }
    check.equal(oacc.read().to_uint64(), acc, "acc after the loop", c[0], c[1]);
    check.equal(r.read().to_uint64(), next, "acc_next after the loop", c[0], c[1]);
  }
  return check.result();
}
