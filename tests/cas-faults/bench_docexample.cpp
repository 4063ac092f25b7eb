// The example of docs/design-format.md, written and simulated: top(x, y)
// calls mul2(x, y) and returns x * y + 1 in 32 bits.
#include "top.cas.h"

#include "SimCheck.h"

#include <cstdint>

using namespace qrv_cas_sim;

// Each case runs a full start/done handshake and compares the returned value with 32-bit
// arithmetic done here, so the model is reused without another reset.
int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset, start, done;
  sc_signal<sc_uint<32>> x, y, ret;
  Vuro_Sim_top m("top");
  m._cas_clk(clk), m._cas_reset(reset), m._cas_start(start), m._cas_done(done);
  m.x(x), m.y(y), m.ret_result(ret);

  reset.write(SC_LOGIC_1);
  start.write(SC_LOGIC_0);
  sc_start(20, SC_NS);
  reset.write(SC_LOGIC_0);
  SimCheck check;
  const std::uint32_t cases[][2] = {{6, 7}, {0, 5}, {0xffffffffu, 2}, {65536, 65536}, {12345, 6789}};
  for (const auto &c : cases) {
    x.write(c[0]);
    y.write(c[1]);
    check.that(runUntil([&] { return done.read() == SC_LOGIC_1; }), "idle");
    start.write(SC_LOGIC_1);
    // Seeing done fall first matters: it is still high from idle, so the wait for completion would
    // otherwise succeed at once and read the old result.
    check.that(runUntil([&] { return done.read() == SC_LOGIC_0; }), "started");
    start.write(SC_LOGIC_0);
    check.that(runUntil([&] { return done.read() == SC_LOGIC_1; }), "done");
    // Unsigned arithmetic wraps as the model must: 65536 * 65536 + 1 gives 1.
    check.equal(ret.read().to_uint64(), static_cast<std::uint32_t>(c[0] * c[1] + 1), "x * y + 1", c[0], c[1]);
  }
  return check.result();
}
