// A producer and a consumer called one after the other through one FIFO
// channel of the top. Argument "deadlock": the channel holds one value, so
// the producer's second write blocks and the monitor reports the channel
// and stops the simulation. Argument "deep": the channel holds all four
// values, every run finishes with the right result and nothing is reported.
#include "monitor_tb.h"

#include "pc.cas.h"

#include <cstring>

namespace {

const char *const kChannel = "channel_df_buf";
const char *const kDout = "Vuro_Sim_pc.dbg";

} // namespace

int sc_main(int argc, char *argv[]) {
  const bool deadlock = argc > 1 && std::strcmp(argv[1], "deadlock") == 0;
  tb::Control control;
  tb::EdgeCounter edges("edges");
  edges.clk(control.clk);
  sc_signal<sc_uint<32>> x("x");
  sc_fifo<sc_uint<32>> results("results", 16);

  qrv_cas_sim::Vuro_Sim_pc top("top");
  control.bind(top);
  top.x(x);
  top.out(results);

  control.resetModel();
  if (deadlock) {
    x.write(7);
    tb::expectEnd(tb::runOnce(control, 5000), tb::RunEnd::Stopped, "deadlocked run");
    tb::expectStopAtCycle1101(edges.edges);
    // One value fits; the producer waits on its second write for good.
    tb::expectEq(qrv_cas_sim::Vuro_Sim_1prod__cnt_s, 1u, "writes counted on the producer's FIFO");
    tb::expectEq(results.num_available(), 0u, "results of a run that never ended");

    const std::vector<std::string> dout = tb::readLines(kDout);
    tb::expectDeadlockReport(dout, kChannel);
    tb::expectEq(tb::countLine(dout, std::string(kChannel) + " fifo channel deadlock!!"), 1u, "deadlock reports");
    const std::vector<tb::Usage> free = tb::checkUsageLog(kChannel, 1);
    // Sampled once per cycle from the start of the run to the stop.
    tb::expectTrue(free.size() > 1000 && free.size() < 1101,
                   "samples in the usage log: " + std::to_string(free.size()));
    tb::expectTrue(!free.empty() && free.back().value == 0, "the channel is full at the end");
    return tb::result();
  }

  std::uint32_t runs = 0;
  for (std::uint32_t vx : {10u, 0u, 0x40000000u}) {
    x.write(vx);
    tb::expectEnd(tb::runOnce(control, 1000), tb::RunEnd::Done, "run for x=" + std::to_string(vx));
    if (tb::stopped())
      break;
    ++runs;
    // The producer writes x, x + 1, 3x and 100; the consumer returns
    // the sum of the first three minus the fourth.
    const std::uint32_t expected = vx + (vx + 1u) + 3u * vx - 100u;
    sc_uint<32> got = 0;
    tb::expectTrue(results.nb_read(got), "a result on the top's FIFO for x=" + std::to_string(vx));
    tb::expectEq(got, expected, "result for x=" + std::to_string(vx));
  }
  tb::expectEq(qrv_cas_sim::Vuro_Sim_1prod__cnt_s, 4u * runs, "writes counted on the producer's FIFO");
  tb::expectTrue(edges.edges < 1000, "the runs took " + std::to_string(edges.edges) + " cycles");

  // The monitor ended with the first run: nothing stops the simulation at
  // cycle 1101 any more.
  while (!tb::stopped() && edges.edges < 1500)
    sc_start(10, SC_NS);
  tb::expectTrue(!tb::stopped(), "the monitor stopped a finished design");

  tb::expectTrue(tb::fileExists(kDout), std::string(kDout) + " was not opened");
  tb::expectTrue(tb::readLines(kDout).empty(), "the monitor reported on a healthy design");
  const std::vector<tb::Usage> free = tb::checkUsageLog(kChannel, 8);
  tb::expectTrue(free.size() < 100, "the usage log goes on after the first run");
  return tb::result();
}
