// A void pipelined callee with one iteration slot (II 2 over its 2 states)
// writing an output of its caller: every run of the caller calls it once,
// takes the cycles of its schedule and sees the callee's output.
#include "voidpipe.cas.h"

#include "SimCheck.h"

#include <cstdint>

using namespace qrv_cas_sim;

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset;
  Vuro_Sim_voidpipe m("voidpipe");
  Handshake hs;
  sc_signal<sc_uint<16>> x, o, r;
  hs.bind(m, clk, reset);
  m.x(x), m.o(o), m.ret_result(r);
  pulseReset(reset);
  sc_start(5, SC_NS);

  SimCheck check;
  const std::uint16_t xs[] = {3, 0, 0xffff, 0x1234, 7, 0x8000};
  for (std::uint16_t v : xs) {
    x.write(v);
    const int cycles = hs.timedCall(100);
    check.that(cycles >= 0, "the run finishes");
    if (cycles < 0)
      break;
    // The pipelined callee over the call's two states, which takes the
    // start in the cycle of the issue, then the state that returns.
    check.equal(cycles, 2 + 1, "cycles of a run", v);
    check.equal(o.read().to_uint64(), std::uint16_t(v * 5), "the callee's output", v);
    check.equal(r.read().to_uint64(), std::uint16_t(v + 1), "the caller's result", v);
  }
  return check.result();
}
