// A pipelined loop at II=1 that leaves straight into a second pipelined
// loop at II=2: b[i] = a[i]*3 + 1 for i < 11, then c[j] = b[j] + j for j < 10, each with its sum,
// and the product of the two sums returned.
#include "pipe_tb.h"

#include "twoloops.cas.h"

#include <cstdint>

int sc_main(int, char *[]) {
  // 11 and 10 iterations leave the last iteration of each loop in slot 1.
  const unsigned n1 = 11, n2 = 10;
  tb::Control control;
  sc_signal<sc_uint<32>> ret("ret");
  qrv_rtl::sc_mem<sc_uint<32>> a("a", 16), b("b", 16), c("c", 16);
  qrv_cas_sim::Vuro_Sim_twoloops top("top");
  control.bind(top);
  top.a(a);
  top.b(b);
  top.c(c);
  top.ret_result(ret);
  control.resetModel();

  for (std::uint32_t run = 0; run < 3; ++run) {
    std::uint32_t wantB[16] = {}, wantC[16] = {};
    std::uint32_t sum1 = 0, sum2 = 0;
    for (std::uint32_t i = 0; i < 16; ++i) {
      const std::uint32_t x = 5u * i + 300u * run + 2u;
      a.write(i, x);
      b.write(i, 0);
      c.write(i, 0);
      if (i < n1) {
        wantB[i] = x * 3u + 1u;
        sum1 += wantB[i];
      }
    }
    for (std::uint32_t j = 0; j < n2; ++j) {
      wantC[j] = wantB[j] + j;
      sum2 += wantC[j];
    }
    const unsigned cycles = tb::cyclesOf([&] { return control.run(); });
    const std::string at = " in run " + std::to_string(run);
    for (std::uint32_t i = 0; i < 16; ++i) {
      tb::expectEq(b.read(i), wantB[i], "b[" + std::to_string(i) + "]" + at);
      tb::expectEq(c.read(i), wantC[i], "c[" + std::to_string(i) + "]" + at);
    }
    tb::expectEq(ret.read(), sum1 * sum2, "product of the sums" + at);
    const unsigned loops = (n1 - 1) * 1 + 3 + (n2 - 1) * 2 + 3;
    if (cycles > loops + 4 || cycles < loops) {
      std::cerr << "FAIL " << cycles << " cycles" << at << ", expected " << loops << " + at most 4\n";
      ++tb::failures();
    }
  }
  return tb::result();
}
