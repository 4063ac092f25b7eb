// A producer and a consumer connected by a FIFO channel of the top; the
// consumer's result is checked against the values the producer writes.
#include "tb_common.h"

#include "top_fifo.cas.h"

int sc_main(int, char *[]) {
  tb::Control control;
  sc_signal<sc_uint<32>> x("x"), result("result");

  qrv_cas_sim::Vuro_Sim_top_fifo top("top");
  control.bind(top);
  top.x(x);
  top.result(result);

  control.resetModel();
  for (std::uint32_t vx : {10u, 0u, 0x40000000u}) {
    x.write(vx);
    if (!control.run())
      break;
    // The producer writes x, x + 1, 3x and 100; the consumer returns
    // the sum of the first three minus the fourth.
    const std::uint32_t expected = vx + (vx + 1u) + 3u * vx - 100u;
    tb::expectEq(result.read(), expected, "consumer result for x=" + std::to_string(vx));
  }
  return tb::result();
}
