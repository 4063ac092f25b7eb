// Two producers called one after the other, each into a FIFO channel of its
// own: the first (through an in-out FIFO port, which the monitor cannot
// count) leaves its channel with a free place, the second blocks on a
// channel of depth 1. Only the second channel is reported.
#include "monitor_tb.h"

#include "two.cas.h"

int sc_main(int, char *[]) {
  tb::Control control;
  tb::EdgeCounter edges("edges");
  edges.clk(control.clk);
  sc_signal<sc_uint<32>> x("x"), result("result");

  qrv_cas_sim::Vuro_Sim_two top("top");
  control.bind(top);
  top.x(x);
  top.ret_result(result);

  control.resetModel();
  x.write(5);
  tb::expectEnd(tb::runOnce(control, 5000), tb::RunEnd::Stopped, "run with one blocked channel");
  tb::expectStopAtCycle1101(edges.edges);
  tb::expectEq(qrv_cas_sim::Vuro_Sim_pa_cnt_s, 3u, "writes counted on the first channel");
  tb::expectEq(qrv_cas_sim::Vuro_Sim_pb_cnt_s, 1u, "writes counted on the second channel");

  const std::vector<std::string> dout = tb::readLines("Vuro_Sim_two.dbg");
  tb::expectDeadlockReport(dout, "channel_df_bufb");
  tb::expectNoDeadlockReport(dout, "channel_df_bufa");
  tb::expectEq(dout.size(), 4u, "lines on DOUT");

  const std::vector<tb::Usage> freeA = tb::checkUsageLog("channel_df_bufa", 4);
  const std::vector<tb::Usage> freeB = tb::checkUsageLog("channel_df_bufb", 1);
  tb::expectTrue(!freeA.empty() && freeA.back().value == 1, "the first channel keeps one free place");
  tb::expectTrue(!freeB.empty() && freeB.back().value == 0, "the second channel is full");
  return tb::result();
}
