// A value of one pipelined loop read inside the next one: m = x * i of the
// first loop's last iteration (i = 2) is added n times by the second loop.
// After the first loop m stands in its element 0, which the second loop
// reads in every one of its slots.
#include "twopipes.cas.h"

#include "SimCheck.h"

#include <cstdint>

using namespace qrv_cas_sim;

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset;
  Vuro_Sim_twopipes m("twopipes");
  Handshake hs;
  sc_signal<sc_uint<32>> x, r;
  sc_signal<sc_uint<8>> n;
  hs.bind(m, clk, reset);
  m.x(x), m.n(n), m.ret_result(r);
  pulseReset(reset);

  SimCheck check;
  const std::uint32_t cases[][2] = {{7, 1}, {7, 2}, {1000, 3}, {0xffffffffu, 5}, {12345, 8}, {3, 4}};
  for (const auto &c : cases) {
    x.write(c[0]);
    n.write(c[1]);
    check.that(hs.call(), "both loops finish");
    check.equal(r.read().to_uint64(), std::uint32_t(c[1] * (c[0] * 2u)), "sum of the first loop's last m", c[0], c[1]);
  }
  return check.result();
}
