// Reals through a caller's channels and its callees' return signals: a
// callee's -0.0 - x for x = +0.0 is -0.0, and its sign must reach the caller
// even right after a +0.0 (the two compare equal). The bench's own signals
// are buffers for the same reason.
#include "negcall.cas.h"

#include "SimCheck.h"

#include <limits>

using namespace qrv_cas_sim;

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset;
  Vuro_Sim_negcall m("negcall");
  Handshake hs;
  sc_buffer<double> x, ret;
  sc_buffer<float> xf, of;
  hs.bind(m, clk, reset);
  m.x(x), m.xf(xf), m.of(of), m.ret_result(ret);
  pulseReset(reset);
  sc_start(5, SC_NS);

  SimCheck check;
  const double inputs[] = {-0.0, 0.0, -0.0, 0.0, 0.0, 1.5, -0.0, std::numeric_limits<double>::infinity()};
  for (double in : inputs) {
    x.write(in);
    xf.write(static_cast<float>(in));
    const bool finished = hs.timedCall(100) >= 0;
    check.that(finished, "the run finishes");
    if (!finished)
      break;
    const double want = -0.0 - in;
    const float wantF = -0.0f - static_cast<float>(in);
    check.that(sameBits(ret.read(), want), "double -0.0 - x through the callee");
    check.that(sameBits(of.read(), wantF), "float -0.0 - x through the callee");
    if (!sameBits(ret.read(), want) || !sameBits(of.read(), wantF))
      std::cerr << "  for x = " << in << ": got " << ret.read() << " and " << of.read() << "\n";
  }
  return check.result();
}
