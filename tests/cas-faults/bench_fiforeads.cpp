// Two reads of one FIFO in one state: the model waits in that state until
// both words are there, so a word that comes late is not taken in place of
// the first one (the state would run again from its top and read anew).
#include "fiforeads.cas.h"

#include "SimCheck.h"

#include <cstdint>

using namespace qrv_cas_sim;

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset;
  Vuro_Sim_fiforeads m("fiforeads");
  Handshake hs;
  hs.bind(m, clk, reset);
  sc_fifo<sc_uint<32>> f("f", 4);
  sc_signal<sc_uint<32>> r;
  m.f(f), m.ret_result(r);
  pulseReset(reset);

  SimCheck check;
  // The first word comes before the call, the second some cycles after it.
  f.write(100);
  hs.start.write(SC_LOGIC_1);
  sc_start(50, SC_NS);
  check.equal(f.num_available(), 1, "the first word waits for the second");
  f.write(7);
  hs.start.write(SC_LOGIC_0);
  check.that(runUntil([&] { return hs.done.read() == SC_LOGIC_1; }), "the call with a late word finishes");
  sc_start(1, SC_NS);
  check.equal(r.read().to_uint64(), 93u, "first word minus the late second");
  check.equal(f.num_available(), 0, "both words taken");
  // Both words there before the call.
  f.write(5);
  f.write(9);
  check.that(hs.call(), "the call with both words finishes");
  sc_start(1, SC_NS);
  check.equal(r.read().to_uint64(), 0xfffffffcu, "5 - 9");
  check.equal(f.num_available(), 0, "both words taken");
  return check.result();
}
