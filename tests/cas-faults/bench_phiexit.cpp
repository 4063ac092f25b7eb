// Phis of a pipelined loop read after the loop: the loop runs over four
// states at II = 2 and leaves from its last state, so the iteration after
// the last one has started and written the phis' copies for its successor.
// After the loop i and acc are the last iteration's values.
#include "phiexit.cas.h"

#include "SimCheck.h"

#include <cstdint>

using namespace qrv_cas_sim;

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset;
  Vuro_Sim_phiexit m("phiexit");
  Handshake hs;
  sc_signal<sc_uint<8>> n, oi;
  sc_signal<sc_uint<32>> oacc, r;
  hs.bind(m, clk, reset);
  m.n(n), m.oi(oi), m.oacc(oacc), m.ret_result(r);
  pulseReset(reset);

  SimCheck check;
  for (std::uint32_t trips : {1u, 2u, 3u, 5u, 8u, 4u}) {
    n.write(trips);
    check.that(hs.call(), "loop finishes");
    std::uint32_t acc = 0;
    for (std::uint32_t i = 0; i + 1 < trips; ++i)
      acc += i;
    check.equal(oi.read().to_uint64(), trips - 1, "i after the loop", trips);
    check.equal(oacc.read().to_uint64(), acc, "acc after the loop", trips);
    check.equal(r.read().to_uint64(), acc + trips - 1, "acc_next after the loop", trips);
  }
  return check.result();
}
