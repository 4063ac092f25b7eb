// A producer and a consumer model, written in dataflow mode, share one
// ping-pong buffer of 4 elements. The producer fills a bank with
// {x, x+1, 2x, 3x} and hands it over at its return; the consumer returns the
// sum of the bank handed to it and frees it. The producer runs two frames
// ahead, then stalls in its idle state until the consumer frees a bank;
// the consumer reads the frames in order from alternating banks.
#include "pipe_tb.h"

#include "dfcons.cas.h"
#include "dfprod.cas.h"

#include <cstdint>

namespace {

// Handshake signals of a second module on the same clock.
struct Side {
  explicit Side(const char *name)
      : start((std::string(name) + "_start").c_str()), reset((std::string(name) + "_reset").c_str()),
        done((std::string(name) + "_done").c_str()) {}
  sc_signal<sc_logic> start, reset, done;
};

// Runs until cond holds, in steps of 1 ns; false after `cycles` clock cycles.
template <class Cond> bool within(unsigned cycles, Cond cond) {
  for (unsigned i = 0; i < cycles * 10; ++i) {
    if (cond())
      return true;
    sc_start(1, SC_NS);
  }
  return cond();
}

} // namespace

int sc_main(int, char *[]) {
  tb::Control prod;
  Side cons("cons");
  sc_signal<sc_uint<32>> x("x"), sum("sum");
  qrv_rtl::sc_pingpong_mem<sc_uint<32>> buf("buf", 4);

  qrv_cas_sim::Vuro_Sim_dfprod producer("producer");
  prod.bind(producer);
  producer.m(buf);
  producer.x(x);
  qrv_cas_sim::Vuro_Sim_dfcons consumer("consumer");
  consumer._cas_clk(prod.clk);
  consumer._cas_start(cons.start);
  consumer._cas_reset(cons.reset);
  consumer._cas_done(cons.done);
  consumer.m(buf);
  consumer.ret_result(sum);

  cons.start.write(SC_LOGIC_0);
  cons.reset.write(SC_LOGIC_1);
  prod.resetModel();
  cons.reset.write(SC_LOGIC_0);
  sc_start(30, SC_NS);

  const std::uint32_t frames[] = {10, 0x7fffffffu, 1234};
  auto want = [](std::uint32_t v) { return v + (v + 1u) + 2u * v + 3u * v; };
  auto consume = [&](unsigned frame) {
    cons.start.write(SC_LOGIC_1);
    const bool taken = within(50, [&] { return cons.done.read() == SC_LOGIC_0; });
    cons.start.write(SC_LOGIC_0);
    const bool finished = taken && within(50, [&] { return cons.done.read() == SC_LOGIC_1; });
    tb::expectEq(finished, true, "consumer finished frame " + std::to_string(frame));
    sc_start(1, SC_NS);
    tb::expectEq(sum.read(), want(frames[frame]), "sum of frame " + std::to_string(frame));
  };

  // An idle consumer waits for a filled bank.
  cons.start.write(SC_LOGIC_1);
  tb::expectEq(within(20, [&] { return cons.done.read() == SC_LOGIC_0; }), false,
               "consumer waits while no bank is filled");
  cons.start.write(SC_LOGIC_0);
  sc_start(20, SC_NS);

  // Two frames fill both banks.
  for (unsigned f = 0; f < 2; ++f) {
    x.write(frames[f]);
    tb::expectEq(prod.run(50), true, "producer wrote frame " + std::to_string(f));
  }
  tb::expectEq(buf.is_empty(), false, "both banks filled");

  // The third frame waits for a free bank.
  x.write(frames[2]);
  prod.start.write(SC_LOGIC_1);
  tb::expectEq(within(20, [&] { return prod.done.read() == SC_LOGIC_0; }), false,
               "producer stalls while both banks are full");

  // Freeing a bank lets it go on.
  consume(0);
  const bool resumed = within(50, [&] { return prod.done.read() == SC_LOGIC_0; });
  tb::expectEq(resumed, true, "producer resumed after a bank was freed");
  prod.start.write(SC_LOGIC_0);
  tb::expectEq(within(50, [&] { return prod.done.read() == SC_LOGIC_1; }), true, "producer wrote frame 2");
  sc_start(20, SC_NS);

  consume(1);
  consume(2);
  tb::expectEq(buf.is_ready(), false, "every bank consumed");
  return tb::result();
}
