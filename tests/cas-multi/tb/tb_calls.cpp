// A top that calls callees of known latency, unknown latency, a
// combinational one, one returning a structure, one through an in-out
// pointer, one through an output pointer and an output-only combinational
// one; each result is checked against the same arithmetic done here.
#include "tb_common.h"

#include "top_calls.cas.h"

int sc_main(int, char *[]) {
  tb::Control control;
  sc_signal<sc_uint<32>> x("x"), y("y"), o1("o1"), o2("o2"), o3("o3"), o6("o6"), o7("o7"), o8("o8");
  sc_signal<sc_uint<16>> o4("o4"), o5("o5");

  qrv_cas_sim::Vuro_Sim_top_calls top("top");
  control.bind(top);
  top.x(x);
  top.y(y);
  top.o1(o1);
  top.o2(o2);
  top.o3(o3);
  top.o4(o4);
  top.o5(o5);
  top.o6(o6);
  top.o7(o7);
  top.o8(o8);

  control.resetModel();
  const std::uint32_t inputs[][2] = {{5, 9}, {0x12345678u, 0xfffffff0u}, {0xffffffffu, 3}};
  for (const auto &in : inputs) {
    const std::uint32_t vx = in[0], vy = in[1];
    x.write(vx);
    y.write(vy);
    if (!control.run())
      break;
    const std::string at = " for x=" + std::to_string(vx) + " y=" + std::to_string(vy);
    tb::expectEq(o1.read(), static_cast<std::uint32_t>(vx * 7u + 3u), "known-latency call" + at);
    tb::expectEq(o2.read(), static_cast<std::uint32_t>(vy * vy + 1u), "unknown-latency call" + at);
    tb::expectEq(o3.read(), vx ^ vy, "combinational call" + at);
    tb::expectEq(o4.read(), vx & 0xffffu, "structure return field 0" + at);
    tb::expectEq(o5.read(), vx >> 16, "structure return field 1" + at);
    tb::expectEq(o6.read(), static_cast<std::uint32_t>(vy + vx), "in-out pointer argument" + at);
    tb::expectEq(o7.read(), static_cast<std::uint32_t>(vx + 100u), "output pointer argument" + at);
    tb::expectEq(o8.read(), 42u, "output-only combinational callee" + at);
  }
  return tb::result();
}
