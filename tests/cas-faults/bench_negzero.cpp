// -0.0 - x in double and in float: for x = +0.0 the result is -0.0, whose
// sign the bench checks bit for bit, as for every other input.
#include "negzero.cas.h"

#include "SimCheck.h"

#include <cmath>
#include <cstdint>
#include <limits>

using namespace qrv_cas_sim;

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  Vuro_Sim_negzero m("negzero");
  sc_signal<double> x, ret;
  sc_signal<float> xf, of;
  m.x(x), m.xf(xf), m.of(of), m.ret_result(ret);
  m.qrv_virtual_clock(clk);

  SimCheck check;
  // A signal takes -0.0 after +0.0 as no change (they compare equal), so a
  // non-zero result stands between the zero inputs.
  const double inputs[] = {1.5, 0.0, 1.5, -0.0, -2.25, 1e300, std::numeric_limits<double>::infinity()};
  for (double in : inputs) {
    x.write(in);
    xf.write(static_cast<float>(in));
    sc_start(1, SC_NS);
    const double want = -0.0 - in;
    const float wantF = -0.0f - static_cast<float>(in);
    check.that(sameBits(ret.read(), want), "double -0.0 - x");
    check.that(sameBits(of.read(), wantF), "float -0.0 - x");
    if (!sameBits(ret.read(), want) || !sameBits(of.read(), wantF))
      std::cerr << "  for x = " << in << ": got " << ret.read() << " and " << of.read() << "\n";
  }
  return check.result();
}
