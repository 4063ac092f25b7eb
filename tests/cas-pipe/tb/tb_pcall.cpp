// A sequential top function that calls a pipelined function twice, the
// second call issued while the first is still in flight (one state later at
// II=1, two at II=2). The callee writes its argument to a FIFO as it
// starts, so the FIFO holds one entry per call the callee really ran; the
// top returns f(x0) * 65536 + f(x1) with f(x) = x*3 + 1.
#include "pipe_tb.h"

#include PC_HEADER

#include <cstdint>

int sc_main(int, char *[]) {
  tb::Control control;
  sc_signal<sc_uint<32>> x0("x0"), x1("x1"), ret("ret");
  sc_fifo<sc_uint<32>> log("log", 64);
  qrv_cas_sim::PC_CLASS top("top");
  control.bind(top);
  top.x0(x0);
  top.x1(x1);
  top.log(log);
  top.ret_result(ret);
  control.resetModel();

  const std::uint32_t cases[][2] = {{5, 9}, {0x1234u, 0xfffffff7u}, {77, 77}};
  for (const auto &c : cases) {
    x0.write(c[0]);
    x1.write(c[1]);
    const std::string at = " for x0=" + std::to_string(c[0]);
    if (!control.run(100))
      break;
    // Let a callee that was left started run on for a while.
    sc_start(100, SC_NS);
    const std::uint32_t want = (c[0] * 3u + 1u) * 65536u + (c[1] * 3u + 1u);
    tb::expectEq(ret.read(), want, "result" + at);
    tb::expectEq(log.num_available(), 2, "calls of the pipelined callee" + at);
    for (unsigned k = 0; log.num_available() > 0; ++k) {
      const std::uint32_t v = static_cast<std::uint32_t>(log.read());
      if (k < 2)
        tb::expectEq(v, c[k], "argument of call " + std::to_string(k) + at);
    }
  }
  return tb::result();
}
