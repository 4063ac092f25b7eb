// Non-blocking FIFO accesses never wait: a read of an empty FIFO leaves its
// variable as it was (two reads in one state find one word: the second
// takes nothing), and a write into a full FIFO is dropped.
#include "nbfifo.cas.h"

#include "SimCheck.h"

using namespace qrv_cas_sim;

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset;
  Vuro_Sim_nbfifo m("nbfifo");
  Handshake hs;
  hs.bind(m, clk, reset);
  sc_fifo<sc_uint<32>> src("src", 2), dst("dst", 1);
  sc_signal<sc_uint<32>> r;
  m.src(src), m.dst(dst), m.ret_result(r);
  pulseReset(reset);

  SimCheck check;
  src.write(41);
  check.that(hs.call(), "a call with a word finishes");
  sc_start(1, SC_NS);
  check.equal(r.read().to_uint64(), 41u, "the word read");
  check.equal(dst.num_available(), 1, "the word written");
  // Empty source, full destination: the call still finishes at once.
  check.that(runUntil([&] { return hs.done.read() == SC_LOGIC_1; }), "idle again");
  hs.start.write(SC_LOGIC_1);
  check.that(runUntil([&] { return hs.done.read() == SC_LOGIC_0; }, 4), "the call starts");
  hs.start.write(SC_LOGIC_0);
  check.that(runUntil([&] { return hs.done.read() == SC_LOGIC_1; }, 8), "a call on an empty FIFO finishes");
  sc_start(1, SC_NS);
  check.equal(r.read().to_uint64(), 41u, "the variable kept its word");
  check.equal(dst.num_available(), 1, "the write into the full FIFO dropped");
  sc_uint<32> got;
  dst.nb_read(got);
  check.equal(got.to_uint64(), 42u, "the first write's word");
  src.write(7);
  check.that(hs.call(), "a call after the FIFO filled again finishes");
  sc_start(1, SC_NS);
  check.equal(r.read().to_uint64(), 7u, "the new word");
  return check.result();
}
