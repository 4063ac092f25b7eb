// Two calls issued in one state: the pipelined piped(a) = a + 1 completes
// in the next state, slow(b) = 3 * b, which has no fixed latency, a state
// later. The handshake of piped runs first in the middle state, so slow is
// under way (or done) when the caller comes to its handshake; the caller
// must still see it finish once.
#include "callwait.cas.h"

#include "SimCheck.h"

#include <cstdint>

using namespace qrv_cas_sim;

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset;
  Vuro_Sim_callwait m("callwait");
  Handshake hs;
  sc_signal<sc_uint<8>> a, b, r;
  hs.bind(m, clk, reset);
  m.a(a), m.b(b), m.ret_result(r);
  pulseReset(reset);

  SimCheck check;
  const std::uint8_t cases[][2] = {{1, 2}, {0, 0}, {255, 255}, {100, 7}, {17, 200}};
  for (const auto &c : cases) {
    a.write(c[0]);
    b.write(c[1]);
    // The handshake as Handshake::call, with a short limit: a caller
    // waiting for a done that never drops polls every picosecond.
    const int limit = 50;
    const bool finished = runUntil([&] { return hs.done.read() == SC_LOGIC_1; }, limit) &&
                          (hs.start.write(SC_LOGIC_1), runUntil([&] { return hs.done.read() == SC_LOGIC_0; }, limit)) &&
                          (hs.start.write(SC_LOGIC_0), runUntil([&] { return hs.done.read() == SC_LOGIC_1; }, limit));
    check.that(finished, "both calls finish");
    if (!finished)
      break;
    check.equal(r.read().to_uint64(), std::uint8_t(c[0] + 1 + 3 * c[1]), "piped(a) + slow(b)", c[0], c[1]);
  }
  return check.result();
}
