// Calls in states that read a FIFO after the issue or the handshake of the
// call: a latency-1 callee, a pipelined callee and a counted loop, each
// issued in one state and completing in the next, each state reading one
// word. With the words there before the call the run takes the cycles of
// its schedule; with each word coming late the states wait for it, and
// still each callee runs once per call and the caller waits for no done
// that has come and gone.
#include "callfifo.cas.h"

#include "DoneRises.h"
#include "SimCheck.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace qrv_cas_sim;

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset;
  Vuro_Sim_callfifo m("callfifo");
  Handshake hs;
  sc_signal<sc_uint<32>> x, r;
  sc_signal<sc_uint<8>> n;
  sc_fifo<sc_uint<32>> f(8);
  hs.bind(m, clk, reset);
  m.x(x), m.n(n), m.f(f), m.ret_result(r);
  pulseReset(reset);
  sc_start(5, SC_NS);

  std::vector<DoneRises> callees = {{"p", m.p__cas_done}, {"pip", m.pip__cas_done}, {"cnt_loop", m.cnt_loop__cas_done}};
  // One cycle; a word for the FIFO every `gap` cycles while words are left.
  std::vector<std::uint32_t> pending;
  int gap = 0, since = 0;
  auto cycle = [&] {
    if (gap && !pending.empty() && ++since == gap) {
      f.nb_write(pending.front());
      pending.erase(pending.begin());
      since = 0;
    }
    sc_start(10, SC_NS);
    sampleAll(callees);
  };
  SimCheck check;
  const std::uint32_t xs[] = {0, 0xffffffffu, 77, 0x80000000u};
  const std::uint8_t ns[] = {0, 7, 250, 3};
  for (int late = 0; late < 2; ++late) {
    for (int k = 0; k < 4; ++k) {
      const std::uint32_t v = xs[k];
      const int trips = (ns[k] & 7) + 1;
      x.write(v);
      n.write(ns[k]);
      std::vector<std::uint32_t> words;
      for (std::uint32_t i = 0; i < 6; ++i)
        words.push_back(v * 7u + i * 1000u + 3u);
      // Late words come one every 9 cycles, longer than any call here.
      gap = late ? 9 : 0;
      since = 0;
      pending = late ? words : std::vector<std::uint32_t>();
      if (!late)
        for (std::uint32_t w : words)
          f.nb_write(w);
      for (DoneRises &c : callees)
        c.rises = 0;
      const int cycles = hs.timedCall(cycle);
      check.that(cycles >= 0, late ? "a run with late words finishes" : "a run finishes");
      if (cycles < 0)
        break;
      for (int i = 0; i < 3; ++i)
        cycle();
      if (!late) {
        // Latency 1 over two states: 2 + 2; the pipelined callee, which
        // takes the start in the cycle of the issue: 2; the loop: its 2 +
        // trips states, and 3; then the state that returns.
        check.equal(cycles, 4 + 2 + (trips + 2 + 3) + 1, "cycles of a run", v, int(ns[k]));
      }
      std::uint32_t cnt = 1;
      for (int i = 0; i < trips; ++i)
        cnt += 2;
      std::uint32_t want = (v + 1) + (v + 11) + cnt;
      for (std::uint32_t w : words)
        want += w;
      check.equal(r.read().to_uint64(), want, "calls and words", v, int(ns[k]), late);
      for (const DoneRises &c : callees)
        check.equal(c.rises, 1, (std::string("runs of ") + c.name).c_str(), v, int(ns[k]), late);
      check.equal(f.num_available(), 0, "words left", v, late);
    }
  }
  return check.result();
}
