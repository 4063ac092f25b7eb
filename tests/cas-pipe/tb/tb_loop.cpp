// A pipelined loop b[i] = a[i]*3 + 1 over N = LOOP_N elements, with the sum of
// the b[i] carried by a phi and returned after the loop. Built once per
// schedule (LOOP_HEADER names the model, LOOP_CLASS its module, LOOP_II and
// LOOP_DEPTH its initiation interval and number of states). With
// LOOP_RETURNS_LAST_PRODUCT the model returns the sum plus the last a[i]*3,
// a value of two cycles taken from the last iteration; with
// LOOP_RETURNS_LAST_ELEMENT it returns the sum plus a[N-1], loaded after the
// loop through the address the last iteration made.
#include "pipe_tb.h"

#include LOOP_HEADER

#include <cstdint>

// The last iteration's slot is (N-1) mod the number of slots: a count that
// leaves it other than 0 shows whether the values used after the loop are
// taken from the last iteration.
#ifndef LOOP_N
#define LOOP_N 10
#endif

int sc_main(int, char *[]) {
  const unsigned n = LOOP_N;
  tb::Control control;
  sc_signal<sc_uint<32>> ret("ret");
  qrv_rtl::sc_mem<sc_uint<32>> a("a", 16), b("b", 16);
  qrv_cas_sim::LOOP_CLASS top("top");
  control.bind(top);
  top.a(a);
  top.b(b);
  top.ret_result(ret);
  control.resetModel();

  for (std::uint32_t run = 0; run < 3; ++run) {
    std::uint32_t want[16] = {};
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < 16; ++i) {
      const std::uint32_t x = 7u * i + 1000u * run + (run == 2 ? 0xfffffff0u : 0u);
      a.write(i, x);
      b.write(i, 0);
      if (i < n) {
        want[i] = x * 3u + 1u;
        sum += want[i];
      }
    }
#ifdef LOOP_RETURNS_LAST_PRODUCT
    sum += static_cast<std::uint32_t>(a.read(n - 1)) * 3u;
#endif
#ifdef LOOP_RETURNS_LAST_ELEMENT
    sum += static_cast<std::uint32_t>(a.read(n - 1));
#endif
    const unsigned cycles = tb::cyclesOf([&] { return control.run(); });
    const std::string at = " in run " + std::to_string(run);
    for (std::uint32_t i = 0; i < 16; ++i)
      tb::expectEq(b.read(i), want[i], "b[" + std::to_string(i) + "]" + at);
    tb::expectEq(ret.read(), sum, "sum" + at);
    // A new iteration every II cycles: the loop takes (N-1)*II + depth
    // cycles, with the idle, entry and exit states around it.
    const unsigned loop = (n - 1) * LOOP_II + LOOP_DEPTH;
    if (cycles > loop + 4 || cycles < loop) {
      std::cerr << "FAIL " << cycles << " cycles" << at << ", expected " << loop << " + at most 4\n";
      ++tb::failures();
    }
  }
  return tb::result();
}
