// Test bench of the demo design: top(x, y) returns x * y + 1 through the
// callee mul2. Drives reset and the start/done handshake and checks the
// result against the product computed here.

#include <systemc.h>

#include "top.cas.h"

#include <cstdint>
#include <iostream>

using Top = qrv_cas_sim::Vuro_Sim_top;

template <class T> int simulate(std::uint32_t x, std::uint32_t y) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> start, reset, done;
  sc_signal<sc_uint<32>> sx, sy, ret;
  T top("top");
  top._cas_clk(clk);
  top._cas_start(start);
  top._cas_reset(reset);
  top._cas_done(done);
  top.x(sx);
  top.y(sy);
  top.ret_result(ret);

  start = SC_LOGIC_0;
  reset = SC_LOGIC_1;
  sc_start(30, SC_NS);
  reset = SC_LOGIC_0;
  sc_start(30, SC_NS);
  sx = x;
  sy = y;
  start = SC_LOGIC_1;
  int cycles = 0;
  while (done.read() != SC_LOGIC_0 && cycles++ < 100)
    sc_start(10, SC_NS);
  start = SC_LOGIC_0;
  while (done.read() != SC_LOGIC_1 && cycles++ < 100)
    sc_start(10, SC_NS);
  const std::uint32_t expected = x * y + 1u;
  if (done.read() != SC_LOGIC_1 || ret.read() != expected) {
    std::cerr << "top(" << x << ", " << y << ") gave " << ret.read() << ", expected " << expected << "\n";
    return 1;
  }
  std::cout << "top(" << x << ", " << y << ") = " << expected << " after " << cycles << " cycles\n";
  return 0;
}

int sc_main(int, char *[]) { return simulate<Top>(6, 7); }
