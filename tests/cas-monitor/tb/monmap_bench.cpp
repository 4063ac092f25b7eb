// A producer with two output FIFO ports whose names map to one identifier
// text, "q-1" and "q_1", feeding a consumer through two channels, in a top
// with ports named like the monitor's macros. Argument "deadlock": q-1's
// channel holds one value, the producer's second write to it blocks, and
// the monitor reports that channel alone (q_1's keeps free places) after
// counting the one write q-1 took. Argument "deep": every run finishes with
// the value the bench computes, each port's writes counted on its own.
#include "monitor_tb.h"

#include "monmap.cas.h"

#include <cstring>

namespace {

const char *const kStuck = "channel_df_buf";
const char *const kOther = "channel_df_buf_";
const char *const kDout = "Vuro_Sim_monmap.dbg";

} // namespace

int sc_main(int argc, char *argv[]) {
  const bool deadlock = argc > 1 && std::strcmp(argv[1], "deadlock") == 0;
  tb::Control control;
  tb::EdgeCounter edges("edges");
  edges.clk(control.clk);
  sc_signal<sc_uint<32>> x("x"), counter("counter"), delta("delta");
  sc_fifo<sc_uint<32>> results("results", 16);

  qrv_cas_sim::Vuro_Sim_monmap top("top");
  control.bind(top);
  top.x(x);
  top._qrv_id_COUNTER(counter);
  top._qrv_id_DELTA_5fCNT(delta);
  top.out(results);
  auto &writesQdash1 = qrv_cas_sim::Vuro_Sim_prod_cnt__qrv_id_q_2d1;
  auto &writesQ1 = qrv_cas_sim::Vuro_Sim_prod_cnt_q_1;

  control.resetModel();
  if (deadlock) {
    x.write(7);
    tb::expectEnd(tb::runOnce(control, 5000), tb::RunEnd::Stopped, "deadlocked run");
    tb::expectStopAtCycle1101(edges.edges);
    tb::expectEq(writesQdash1, 1u, "writes counted on q-1");
    tb::expectEq(writesQ1, 1u, "writes counted on q_1");
    const std::vector<std::string> dout = tb::readLines(kDout);
    tb::expectDeadlockReport(dout, kStuck);
    tb::expectNoDeadlockReport(dout, kOther);
    const std::vector<tb::Usage> stuck = tb::checkUsageLog(kStuck, 1);
    tb::expectTrue(!stuck.empty() && stuck.back().value == 0, "q-1's channel is full at the end");
    const std::vector<tb::Usage> other = tb::checkUsageLog(kOther, 4);
    tb::expectTrue(!other.empty() && other.back().value == 3, "q_1's channel holds its one value");
    return tb::result();
  }

  std::uint32_t runs = 0;
  for (std::uint32_t vx : {10u, 0u, 0x40000001u}) {
    const std::uint32_t vc = vx * 5 + 1, vd = ~vx;
    x.write(vx);
    counter.write(vc);
    delta.write(vd);
    tb::expectEnd(tb::runOnce(control, 1000), tb::RunEnd::Done, "run for x=" + std::to_string(vx));
    if (tb::stopped())
      break;
    ++runs;
    // The producer writes x and 3x to q-1 and x + 1 to q_1; the consumer
    // returns x + 3x - (x + 1), and the top adds COUNTER and xors DELTA_CNT.
    const std::uint32_t expected = ((vx + 3u * vx - (vx + 1u)) + vc) ^ vd;
    sc_uint<32> got = 0;
    tb::expectTrue(results.nb_read(got), "a result for x=" + std::to_string(vx));
    tb::expectEq(got, expected, "result for x=" + std::to_string(vx));
  }
  tb::expectEq(writesQdash1, 2u * runs, "writes counted on q-1");
  tb::expectEq(writesQ1, runs, "writes counted on q_1");
  tb::expectTrue(tb::readLines(kDout).empty(), "the monitor reported on a healthy design");
  tb::checkUsageLog(kStuck, 8);
  tb::checkUsageLog(kOther, 4);
  return tb::result();
}
