// A producer and a consumer running at the same time through a FIFO channel
// of depth 1: the consumer takes three cycles per value, so the channel is
// full most of the time while the producer keeps writing. Argument "long":
// a first run of 500 values takes longer than 1101 cycles and the monitor
// stops it at cycle 1101 without a report. Argument "short-first": a first
// run of 20 values ends the monitor, and a second run of 500 values then
// finishes with the right sum.
#include "monitor_tb.h"

#include "lr.cas.h"

#include <cstring>

namespace {

const char *const kChannel = "channel_df_buf";
const char *const kDout = "Vuro_Sim_lr.dbg";

std::uint32_t sumBelow(std::uint32_t n) { return n * (n - 1) / 2; }

} // namespace

int sc_main(int argc, char *argv[]) {
  const bool longFirst = argc > 1 && std::strcmp(argv[1], "long") == 0;
  tb::Control control;
  tb::EdgeCounter edges("edges");
  edges.clk(control.clk);
  sc_signal<sc_uint<32>> n("n"), result("result");

  qrv_cas_sim::Vuro_Sim_lr top("top");
  control.bind(top);
  top.n(n);
  top.ret_result(result);

  control.resetModel();
  if (longFirst) {
    n.write(500);
    tb::expectEnd(tb::runOnce(control, 5000), tb::RunEnd::Stopped, "long first run");
    tb::expectStopAtCycle1101(edges.edges);
    const unsigned written = qrv_cas_sim::Vuro_Sim_lprod_cnt_s;
    tb::expectTrue(written > 300 && written < 500, "values written before the stop: " + std::to_string(written));
    const std::vector<tb::Usage> free = tb::checkUsageLog(kChannel, 1);
    std::size_t full = 0;
    for (const tb::Usage &u : free)
      full += u.value == 0;
    tb::expectTrue(full > free.size() / 2, "the channel was full in " + std::to_string(full) + " of " +
                                               std::to_string(free.size()) + " samples");
    tb::expectTrue(tb::readLines(kDout).empty(), "the monitor reported a deadlock on a live channel");
    return tb::result();
  }

  for (std::uint32_t count : {20u, 500u}) {
    n.write(count);
    tb::expectEnd(tb::runOnce(control, 5000), tb::RunEnd::Done, "run of " + std::to_string(count) + " values");
    if (tb::stopped())
      break;
    tb::expectEq(result.read(), sumBelow(count), "sum of " + std::to_string(count) + " values");
  }
  tb::expectTrue(edges.edges > 1500, "both runs took only " + std::to_string(edges.edges) + " cycles");
  tb::expectEq(qrv_cas_sim::Vuro_Sim_lprod_cnt_s, 520u, "values written");
  tb::expectTrue(tb::readLines(kDout).empty(), "the monitor reported on a healthy design");
  const std::vector<tb::Usage> free = tb::checkUsageLog(kChannel, 1);
  tb::expectTrue(free.size() < 100, "the usage log goes on after the first run");
  return tb::result();
}
