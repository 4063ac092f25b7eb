// A function that is not the top compares floating-point numbers: its own
// header brings the compare helpers, and the top's header, which has them
// too, compiles beside it in one translation unit.
#include "fless.cas.h"
#include "host.cas.h"

#include "SimCheck.h"

#include <cmath>
#include <limits>

using namespace qrv_cas_sim;

// Drives the two models one after the other on a shared clock and reset, each with its own start
// and done signals, so a call to one leaves the other's start untouched. The ports are bound
// before the first sc_start, because SystemC takes no bindings once simulation runs.
int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset, start, done, hostStart, hostDone;
  sc_signal<double> x, y, p;
  sc_signal<sc_uint<1>> lt, nan;

  Vuro_Sim_fless fless("fless");
  fless._cas_clk(clk), fless._cas_reset(reset), fless._cas_start(start), fless._cas_done(done);
  fless.x(x), fless.y(y), fless.ret_result(lt);

  Vuro_Sim_host host("host");
  host._cas_clk(clk), host._cas_reset(reset), host._cas_start(hostStart), host._cas_done(hostDone);
  host.p(p), host.ret_result(nan);

  reset.write(SC_LOGIC_1);
  sc_start(30, SC_NS);
  reset.write(SC_LOGIC_0);

  // Runs one full handshake: wait until done is high, raise start, take the fall of done as the
  // sign that the run began, then lower start and wait for done to rise again. Inputs must be
  // written before the call, and false means one of the waits gave up.
  auto call = [](sc_signal<sc_logic> &go, sc_signal<sc_logic> &finished) {
    if (!runUntil([&] { return finished.read() == SC_LOGIC_1; }))
      return false;
    go.write(SC_LOGIC_1);
    if (!runUntil([&] { return finished.read() == SC_LOGIC_0; }))
      return false;
    go.write(SC_LOGIC_0);
    return runUntil([&] { return finished.read() == SC_LOGIC_1; });
  };

  SimCheck check;
  const double nanValue = std::numeric_limits<double>::quiet_NaN();
  const double pairs[][2] = {{1.0, 2.0}, {2.0, 1.0}, {-0.0, 0.0}, {nanValue, 1.0}, {1.0, nanValue}};
  for (const auto &c : pairs) {
    x.write(c[0]);
    y.write(c[1]);
    check.that(call(start, done), "fless finishes");
    // The negated >= is also true for unordered operands, which a plain < would miss: {NaN, 1.0}
    // wants 1, while {-0.0, 0.0} wants 0 because the two zeros compare equal.
    const bool want = !(c[0] >= c[1]);
    check.equal(lt.read().to_uint64(), static_cast<unsigned>(want), "fcmp ult", c[0], c[1]);
  }
  for (double v : {3.5, nanValue}) {
    p.write(v);
    check.that(call(hostStart, hostDone), "host finishes");
    check.equal(nan.read().to_uint64(), static_cast<unsigned>(std::isnan(v)), "fcmp uno", v);
  }
  return check.result();
}
