// Calls that complete in one state, two by two: latency 1 with latency 1,
// latency 2 with latency 2, two counted loops, a pipelined callee with a
// latency-1 callee and with a loop, a latency-1 callee with a loop, and a
// dataflow-pipeline module with a latency-1 callee.
// Each pair's state lasts as long as its slower call, and each callee
// starts once per call: the bench counts the cycles of every run and the
// rises of each callee's done, one per run of the callee.
#include "parcalls.cas.h"

#include "DoneRises.h"
#include "SimCheck.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace qrv_cas_sim;

namespace {

// Cycles from the issue of a call to the state after its completing one,
// as the handshake gives them: a callee of n states takes the start one
// edge after the issue and raises done in its last state, which the caller
// sees in that cycle; a callee without a fixed latency is seen at the edge
// after its done; a pipelined callee takes the start 50 ps into the cycle
// of the issue and raises done in its last stage.
int fixedCall(int states) { return states + 2; }
int loopCall(int trips) { return trips + 2 + 3; }
int pipelinedCall(int states) { return states; }

} // namespace

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset;
  Vuro_Sim_parcalls m("parcalls");
  Handshake hs;
  sc_signal<sc_uint<32>> x, r;
  sc_signal<sc_uint<8>> n;
  hs.bind(m, clk, reset);
  m.x(x), m.n(n), m.ret_result(r);
  pulseReset(reset);
  // Sampled in the middle of each cycle, away from the edges.
  sc_start(5, SC_NS);

  std::vector<DoneRises> callees = {{"p", m.p__cas_done, 2},
                                    {"q", m.q__cas_done, 3},
                                    {"r3", m.r3__cas_done, 1},
                                    {"s3", m.s3__cas_done, 1},
                                    {"cnt_loop", m.cnt_loop__cas_done, 2},
                                    {"pow_loop", m.pow_loop__cas_done, 2},
                                    {"pip", m.pip__cas_done, 2},
                                    {"dfm", m.dfm__cas_done, 1}};
  auto cycle = [&] {
    sc_start(10, SC_NS);
    sampleAll(callees);
  };
  SimCheck check;
  const std::uint32_t xs[] = {0, 1, 0xffffffffu, 12345, 0x80000000u};
  const std::uint8_t ns[] = {0, 7, 3, 255, 12};
  for (int k = 0; k < 5; ++k) {
    x.write(xs[k]);
    n.write(ns[k]);
    const int trips = (ns[k] & 7) + 1;
    for (DoneRises &c : callees)
      c.rises = 0;
    const int cycles = hs.timedCall(cycle);
    check.that(cycles >= 0, "the run finishes");
    if (cycles < 0)
      break;
    // A few cycles more: a callee started again would show it.
    for (int i = 0; i < 3; ++i)
      cycle();

    const int pairs = std::max(fixedCall(2), fixedCall(2)) + std::max(fixedCall(3), fixedCall(3)) +
                      std::max(loopCall(trips), loopCall(trips)) + std::max(pipelinedCall(2), fixedCall(2)) +
                      std::max(pipelinedCall(2), loopCall(trips)) + std::max(fixedCall(2), loopCall(trips)) +
                      std::max(fixedCall(2), fixedCall(2));
    // Seven pairs over states 1 to 15, then the state that returns.
    check.equal(cycles, pairs + 1, "cycles of a run", xs[k], int(ns[k]));

    std::uint32_t cnt = 1, pw = 1;
    for (int i = 0; i < trips; ++i)
      cnt += 2, pw *= 3;
    const std::uint32_t v = xs[k];
    const std::uint32_t want = (v + 1) + 3 * v + (v ^ 5) + (v - 7) + cnt + pw + (v + 11) + 3 * v + (v + 11) + cnt +
                               (v + 1) + pw + (v + 100) + 3 * v;
    check.equal(r.read().to_uint64(), want, "sum of the fourteen calls", v, int(ns[k]));
    for (const DoneRises &c : callees)
      check.equal(c.rises, c.calls, (std::string("runs of ") + c.name).c_str(), v, int(ns[k]));
  }
  return check.result();
}
