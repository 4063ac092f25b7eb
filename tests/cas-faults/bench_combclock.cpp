// Combinational callers of combinational callees that have no input to
// run them: k0 has no ports, k1 only an output; mid, which has an input,
// calls both, and outer calls mid. The clocked top hands its clock down
// the chain; each run takes the top's two states.
#include "combclock.cas.h"

#include "SimCheck.h"

#include <cstdint>

using namespace qrv_cas_sim;

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset;
  Vuro_Sim_combclock m("combclock");
  Handshake hs;
  sc_signal<sc_uint<16>> x, o, r;
  hs.bind(m, clk, reset);
  m.x(x), m.o(o), m.ret_result(r);
  pulseReset(reset);
  sc_start(5, SC_NS);

  SimCheck check;
  const std::uint16_t xs[] = {0, 1, 0xffff, 0x1234, 0x8000};
  for (std::uint16_t v : xs) {
    x.write(v);
    const int cycles = hs.timedCall(100);
    check.that(cycles >= 0, "the run finishes");
    if (cycles < 0)
      break;
    check.equal(cycles, 2, "cycles of a run", v);
    // outer(x) = mid(x) ^ 255, mid(a) = a + k0() - k1(), k0() = 42, k1() = 15.
    check.equal(r.read().to_uint64(), std::uint16_t(((v + 42 - 15) ^ 255) + 1), "the result", v);
    check.equal(o.read().to_uint64(), 7u, "k1's output", v);
  }
  return check.result();
}
