// A pipelined loop that calls a pipelined function f(x) = x*3 + 1 in every
// iteration: b[i] = f(a[i]) for N = 10 elements and the sum of the b[i]
// returned, N = LC_N. The callee writes its argument to a FIFO as it starts, so the
// FIFO holds one entry per call it really ran. LC_HEADER and LC_CLASS name
// the model.
#include "pipe_tb.h"

#include LC_HEADER

#include <cstdint>

int sc_main(int, char *[]) {
  const unsigned n = LC_N;
  tb::Control control;
  sc_signal<sc_uint<32>> ret("ret");
  sc_fifo<sc_uint<32>> log("log", 64);
  qrv_rtl::sc_mem<sc_uint<32>> a("a", 16), b("b", 16);
  qrv_cas_sim::LC_CLASS top("top");
  control.bind(top);
  top.a(a);
  top.b(b);
  top.log(log);
  top.ret_result(ret);
  control.resetModel();

  for (std::uint32_t run = 0; run < 2; ++run) {
    std::uint32_t want[16] = {};
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < 16; ++i) {
      const std::uint32_t x = 11u * i + 500u * run + 1u;
      a.write(i, x);
      b.write(i, 0);
      if (i < n) {
        want[i] = x * 3u + 1u;
        sum += want[i];
      }
    }
    const std::string at = " in run " + std::to_string(run);
    if (!control.run(500))
      break;
    sc_start(100, SC_NS);
    for (std::uint32_t i = 0; i < 16; ++i)
      tb::expectEq(b.read(i), want[i], "b[" + std::to_string(i) + "]" + at);
    tb::expectEq(ret.read(), sum, "sum" + at);
    tb::expectEq(log.num_available(), n, "calls of the pipelined callee" + at);
    for (std::uint32_t k = 0; log.num_available() > 0; ++k) {
      const std::uint32_t v = static_cast<std::uint32_t>(log.read());
      if (k < n)
        tb::expectEq(v, 11u * k + 500u * run + 1u, "argument of call " + std::to_string(k) + at);
    }
  }
  return tb::result();
}
