// Addresses a model holds besides the usual ones, each read back: a
// pointer alloca through a getelementptr of one index, an array element
// through 64-bit indices and through a getelementptr without "pointer",
// and a static and a global variable passed as ports, loaded as they
// stand. The result is x + st + gs.
#include "addresses.cas.h"

#include "SimCheck.h"

#include <cstdint>

using namespace qrv_cas_sim;

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset, start, done;
  sc_signal<sc_uint<16>> x, st, gs, ret;
  Vuro_Sim_addresses m("addresses");
  m._cas_clk(clk), m._cas_reset(reset), m._cas_start(start), m._cas_done(done);
  m.x(x), m.st(st), m.gs(gs), m.ret_result(ret);

  reset.write(SC_LOGIC_1);
  start.write(SC_LOGIC_0);
  sc_start(20, SC_NS);
  reset.write(SC_LOGIC_0);
  SimCheck check;
  const std::uint16_t cases[][3] = {{1, 2, 3}, {0xfff0, 0x20, 0x7}, {0x8000, 0x8000, 0xffff}};
  for (const auto &c : cases) {
    x.write(c[0]), st.write(c[1]), gs.write(c[2]);
    check.that(runUntil([&] { return done.read() == SC_LOGIC_1; }), "idle");
    start.write(SC_LOGIC_1);
    check.that(runUntil([&] { return done.read() == SC_LOGIC_0; }), "started");
    start.write(SC_LOGIC_0);
    check.that(runUntil([&] { return done.read() == SC_LOGIC_1; }), "done");
    check.equal(ret.read().to_uint64(), static_cast<std::uint16_t>(c[0] + c[1] + c[2]), "x + st + gs");
  }
  return check.result();
}
