// A pipelined top function r = x*3 + 1 with a FIFO write of x in its first
// state, called K times back to back: the bench holds start and offers the
// next x as soon as the model has taken the last one (its FIFO write shows
// it), and reads a result each cycle in which done is high. The FIFO counts
// the calls the model really started. PF_HEADER, PF_CLASS, PF_II and
// PF_DEPTH name the model and its schedule.
#include "pipe_tb.h"

#include PF_HEADER

#include <cstdint>
#include <vector>

int sc_main(int, char *[]) {
  tb::Control control;
  sc_signal<sc_uint<32>> x("x"), ret("ret");
  sc_signal<sc_logic> ready("ready");
  sc_fifo<sc_uint<32>> log("log", 64);
  qrv_cas_sim::PF_CLASS top("top");
  control.bind(top);
  top._cas_ready(ready);
  top.x(x);
  top.log(log);
  top.ret_result(ret);
  control.resetModel();
  sc_start(5, SC_NS); // mid-cycle

  const unsigned calls = 6;
  std::vector<std::uint32_t> inputs, taken, results;
  std::vector<unsigned> resultCycles;
  for (unsigned k = 0; k < calls; ++k)
    inputs.push_back(0x10u * k + 3u + (k == 4 ? 0xffffff00u : 0u));

  x.write(inputs[0]);
  control.start.write(SC_LOGIC_1);
  unsigned offered = 1;
  for (unsigned step = 1; step <= 10 * (calls * PF_II + PF_DEPTH + 8); ++step) {
    sc_start(1, SC_NS);
    while (log.num_available() > 0) {
      taken.push_back(static_cast<std::uint32_t>(log.read()));
      if (offered < calls)
        x.write(inputs[offered++]);
      else
        control.start.write(SC_LOGIC_0);
    }
    if (step % 10 == 0 && control.done.read() == SC_LOGIC_1) {
      results.push_back(static_cast<std::uint32_t>(ret.read()));
      resultCycles.push_back(step / 10);
    }
  }

  tb::expectEq(taken.size(), calls, "calls started");
  for (unsigned k = 0; k < taken.size() && k < calls; ++k)
    tb::expectEq(taken[k], inputs[k], "argument of call " + std::to_string(k));
  tb::expectEq(results.size(), calls, "results");
  for (unsigned k = 0; k < results.size() && k < calls; ++k)
    tb::expectEq(results[k], inputs[k] * 3u + 1u, "result of call " + std::to_string(k));
  // One call every II cycles once the pipeline is full.
  for (unsigned k = 1; k < resultCycles.size(); ++k)
    tb::expectEq(resultCycles[k] - resultCycles[k - 1], PF_II, "cycles between results " + std::to_string(k));
  if (!resultCycles.empty())
    tb::expectEq(resultCycles[0], PF_DEPTH - 1, "cycle of the first result");
  return tb::result();
}
