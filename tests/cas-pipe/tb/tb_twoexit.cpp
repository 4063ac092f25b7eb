// A pipelined loop with two exits: for i = 1, 2, ... it leaves into a second
// pipelined loop (c[j] = 7j for j < 3) when i reaches n, and straight to the
// end when i reaches 5; it returns i + (i == 5 ? i - 1 : n). The exit into
// the second loop is not the last exit transition of the first loop.
#include "pipe_tb.h"

#include "twoexit.cas.h"

#include <cstdint>

int sc_main(int, char *[]) {
  tb::Control control;
  sc_signal<sc_uint<32>> n("n"), ret("ret");
  qrv_rtl::sc_mem<sc_uint<32>> c("c", 8);
  qrv_cas_sim::Vuro_Sim_twoexit top("top");
  control.bind(top);
  top.n(n);
  top.c(c);
  top.ret_result(ret);
  control.resetModel();

  for (std::uint32_t nv : {3u, 7u, 2u, 4u}) {
    for (std::uint32_t k = 0; k < 8; ++k)
      c.write(k, 1000u);
    n.write(nv);
    const std::string at = " for n=" + std::to_string(nv);
    if (!control.run(200))
      break;
    const bool second = nv < 5;
    const std::uint32_t last = second ? nv : 5u;
    tb::expectEq(ret.read(), last + (second ? nv : last - 1u), "result" + at);
    for (std::uint32_t k = 0; k < 8; ++k)
      tb::expectEq(c.read(k), second && k < 3 ? 7u * k : 1000u, "c[" + std::to_string(k) + "]" + at);
  }
  return tb::result();
}
