// Structures returned as built and passed through: a callee's result
// returned unchanged reaches every return port, one changed in a field
// keeps the others, and a structure built and taken apart in one function
// gives its fields (0 for one nothing set). A pipelined callee returning a
// structure raises its done.
#include "structs.cas.h"

#include "SimCheck.h"

#include <cstdint>

using namespace qrv_cas_sim;

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset;
  Vuro_Sim_structs m("structs");
  Handshake hs;
  hs.bind(m, clk, reset);
  sc_signal<sc_uint<32>> a, o0, o2, o4;
  sc_signal<sc_uint<8>> o1, o3, o5, o6;
  sc_signal<sc_uint<32>> o7;
  m.a(a), m.o0(o0), m.o1(o1), m.o2(o2), m.o3(o3), m.o4(o4), m.o5(o5), m.o6(o6), m.o7(o7);
  pulseReset(reset);

  SimCheck check;
  for (std::uint32_t x : {5u, 0x12345687u, 0xffffffffu}) {
    a.write(x);
    check.that(hs.call(), "the call finishes");
    sc_start(1, SC_NS);
    check.equal(o0.read().to_uint64(), std::uint32_t(2 * x), "passed on: field 0", x);
    check.equal(o1.read().to_uint64(), x & 0xffu, "passed on: field 1", x);
    check.equal(o2.read().to_uint64(), std::uint32_t(2 * x), "patched: field 0 kept", x);
    check.equal(o3.read().to_uint64(), 7u, "patched: field 1", x);
    check.equal(o4.read().to_uint64(), std::uint32_t(x + 1), "local: field 0", x);
    check.equal(o5.read().to_uint64(), 0u, "local: field 1 never set", x);
    check.equal(o6.read().to_uint64(), 0u, "pipelined: field 0 never set", x);
    check.equal(o7.read().to_uint64(), std::uint32_t(0u - x), "pipelined: field 1", x);
  }
  return check.result();
}
