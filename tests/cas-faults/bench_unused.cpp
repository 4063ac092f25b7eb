// Values nothing reads: a FIFO read, arithmetic, a compare, a load, a value
// of two states, a phi and a value inside a pipelined loop. The model
// declares each of them, and the unread FIFO read still takes its word.
#include "unused.cas.h"

#include "SimCheck.h"

#include <cstdint>

using namespace qrv_cas_sim;

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset;
  Vuro_Sim_unused m("unused");
  Handshake hs;
  hs.bind(m, clk, reset);
  sc_signal<sc_uint<32>> a, r;
  sc_fifo<sc_uint<32>> f("f", 4);
  m.a(a), m.f(f), m.ret_result(r);
  pulseReset(reset);

  SimCheck check;
  // The loop adds 0 + 1 + 2 + 3 to a; the second word of the FIFO is added.
  const std::uint32_t cases[][3] = {{10, 100, 7}, {0xfffffff0u, 5, 20}, {0, 0, 0}};
  for (const auto &c : cases) {
    a.write(c[0]);
    f.write(c[1]);
    f.write(c[2]);
    check.that(hs.call(), "the call finishes");
    sc_start(1, SC_NS);
    const std::uint32_t want = c[0] + 6 + c[2];
    check.equal(r.read().to_uint64(), want, "a + 6 + second word", c[0], c[1], c[2]);
    check.equal(f.num_available(), 0, "both words taken", c[0]);
  }
  return check.result();
}
