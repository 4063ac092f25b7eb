// Pointer variables keep the initial values of the variables they point at:
// an i16 initialised to -7 and a float to 0.1, read through the pointers.
#include "ptrinit.cas.h"

#include "SimCheck.h"

#include <cstdint>

using namespace qrv_cas_sim;

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset, start, done;
  Vuro_Sim_ptrinit m("ptrinit");
  sc_signal<sc_uint<16>> ret;
  sc_signal<float> of;
  m._cas_clk(clk), m._cas_reset(reset), m._cas_start(start), m._cas_done(done);
  m.of(of), m.ret_result(ret);

  reset.write(SC_LOGIC_1);
  start.write(SC_LOGIC_0);
  sc_start(20, SC_NS);
  reset.write(SC_LOGIC_0);
  SimCheck check;
  check.that(runUntil([&] { return done.read() == SC_LOGIC_1; }), "idle");
  start.write(SC_LOGIC_1);
  check.that(runUntil([&] { return done.read() == SC_LOGIC_0; }), "started");
  start.write(SC_LOGIC_0);
  check.that(runUntil([&] { return done.read() == SC_LOGIC_1; }), "done");
  check.equal(ret.read().to_uint64(), static_cast<std::uint16_t>(-7), "*sc");
  check.equal(of.read(), 0.1f, "*fs");
  return check.result();
}
