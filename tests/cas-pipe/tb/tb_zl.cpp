// A zero-latency pipelined function f(x) = x*3 + 1, not the top, called in
// two states of a sequential top that returns f(a) - f(b). ZL_HEADER and
// ZL_CLASS name the model.
#include "pipe_tb.h"

#include ZL_HEADER

#include <cstdint>

int sc_main(int, char *[]) {
  tb::Control control;
  sc_signal<sc_uint<32>> a("a"), b("b"), ret("ret");
  qrv_cas_sim::ZL_CLASS top("top");
  control.bind(top);
  top.a(a);
  top.b(b);
  top.ret_result(ret);
  control.resetModel();
  const std::uint32_t cases[][2] = {{7, 2}, {0, 0xffffffffu}, {0x55555555u, 12345}};
  for (const auto &c : cases) {
    a.write(c[0]);
    b.write(c[1]);
    if (!control.run(50))
      break;
    tb::expectEq(ret.read(), (c[0] * 3u + 1u) - (c[1] * 3u + 1u), "f(a) - f(b) for a=" + std::to_string(c[0]));
  }
  return tb::result();
}
