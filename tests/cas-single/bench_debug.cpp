// The loop model written with debug tracing: it still computes its result,
// and its trace file holds one entry per state run, with the values of the
// state's operations.
#include "sumloop.cas.h"

#include "SimCheck.h"

#include <fstream>
#include <sstream>
#include <string>

using namespace qrv_cas_sim;

namespace {

int count(const std::string &text, const std::string &what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

} // namespace

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset, start, done;
  sc_signal<sc_uint<32>> n, r;
  SimCheck check;
  {
    Vuro_Sim_sumloop loop("sumloop");
    loop._cas_clk(clk), loop._cas_reset(reset), loop._cas_start(start), loop._cas_done(done);
    loop.n(n), loop.ret_result(r);

    reset.write(SC_LOGIC_1);
    sc_start(30, SC_NS);
    reset.write(SC_LOGIC_0);
    n.write(3);
    check.that(runUntil([&] { return done.read() == SC_LOGIC_1; }), "idle");
    start.write(SC_LOGIC_1);
    check.that(runUntil([&] { return done.read() == SC_LOGIC_0; }), "started");
    start.write(SC_LOGIC_0);
    check.that(runUntil([&] { return done.read() == SC_LOGIC_1; }), "finished");
    check.equal(r.read().to_uint64(), 14u, "sum of squares", 3);
    sc_stop();
  } // the destructor closes the trace file

  std::ifstream in("Vuro_Sim_sumloop.dbg");
  std::stringstream text;
  text << in.rdbuf();
  const std::string trace = text.str();
  check.equal(count(trace, "enter stg_1 at "), 1, "entries of stg_1");
  check.equal(count(trace, "enter stg_2 at "), 3, "entries of stg_2");
  check.equal(count(trace, "enter stg_3 at "), 1, "entries of stg_3");
  check.that(trace.find("\tacc_next =  14\n") != std::string::npos, "last sum traced");
  return check.result();
}
