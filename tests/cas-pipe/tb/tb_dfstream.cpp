// A dataflow top function whose one dataflow pipeline, on an endless loop,
// keeps a producer and a consumer started: the producer reads four values
// from the input FIFO into a bank of a ping-pong buffer, the consumer sums
// a filled bank into the output FIFO. Over five frames the bench checks the
// sums in order; with the output FIFO (depth 1) left unread the producer
// fills both banks and then stalls, taking no fourth frame.
#include "pipe_tb.h"

#include "dfstream.cas.h"

#include <cstdint>
#include <vector>

int sc_main(int, char *[]) {
  tb::Control control;
  sc_fifo<sc_uint<32>> in("in", 64), out("out", 1);
  qrv_cas_sim::Vuro_Sim_dfstream top("top");
  control.bind(top);
  top.in(in);
  top.out(out);
  control.resetModel();

  const unsigned frames = 5;
  std::vector<std::uint32_t> sums;
  for (unsigned f = 0; f < frames; ++f) {
    std::uint32_t sum = 0;
    for (unsigned k = 0; k < 4; ++k) {
      const std::uint32_t v = 1000u * f + 3u * k + (f == 3 ? 0xfffffff0u : 0u);
      in.write(v);
      sum += v;
    }
    sums.push_back(sum);
  }
  control.start.write(SC_LOGIC_1);
  sc_start(500, SC_NS);

  // Frame 0's sum fills the output FIFO, frame 1's waits to be written
  // with its bank held, frame 2 fills the other bank: nothing more fits.
  tb::expectEq(out.num_available(), 1, "sums waiting while the output is not read");
  tb::expectEq(in.num_available(), 4u * (frames - 3), "input values left when the producer stalls");

  std::vector<std::uint32_t> got;
  for (unsigned step = 0; step < 2000 && got.size() < frames; ++step) {
    sc_start(10, SC_NS);
    while (out.num_available() > 0)
      got.push_back(static_cast<std::uint32_t>(out.read()));
  }
  tb::expectEq(got.size(), frames, "sums");
  for (unsigned f = 0; f < got.size() && f < frames; ++f)
    tb::expectEq(got[f], sums[f], "sum of frame " + std::to_string(f));
  tb::expectEq(in.num_available(), 0, "input values left at the end");
  return tb::result();
}
