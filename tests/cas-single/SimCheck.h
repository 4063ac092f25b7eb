// Result bookkeeping of the model simulations: each mismatch is printed with
// the inputs that caused it; result() is the process exit status.
#pragma once

#include <cstring>
#include <functional>
#include <iostream>
#include <systemc.h>

// Whether two values hold the same bits: a real's sign of zero and NaN
// payload count, which == does not see.
template <class T> bool sameBits(T a, T b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class SimCheck {
public:
  void that(bool ok, const char *what) {
    ++mChecks;
    if (!ok) {
      ++mFailures;
      std::cerr << "FAILED: " << what << "\n";
    }
  }

  template <class Got, class Want, class... Inputs>
  void equal(const Got &got, const Want &want, const char *what, const Inputs &...inputs) {
    ++mChecks;
    if (got == want)
      return;
    ++mFailures;
    std::cerr << "FAILED: " << what << " (inputs:";
    ((std::cerr << ' ' << inputs), ...);
    std::cerr << "): got " << got << ", want " << want << "\n";
  }

  int result() const {
    std::cout << mChecks << " checks, " << mFailures << " failures\n";
    return mFailures == 0 && mChecks > 0 ? 0 : 1;
  }

private:
  int mChecks = 0;
  int mFailures = 0;
};

// Runs the simulation a clock cycle (10 ns) at a time until cond holds;
// false when it does not within maxCycles.
inline bool runUntil(const std::function<bool()> &cond, int maxCycles = 100000) {
  for (int i = 0; i < maxCycles; ++i) {
    if (cond())
      return true;
    sc_start(10, SC_NS);
  }
  return cond();
}

// Holds reset low, raises it for three cycles and lowers it again, leaving
// the models in their idle state.
inline void pulseReset(sc_signal<sc_logic> &reset) {
  reset.write(SC_LOGIC_0);
  sc_start(20, SC_NS);
  reset.write(SC_LOGIC_1);
  sc_start(30, SC_NS);
  reset.write(SC_LOGIC_0);
  sc_start(30, SC_NS);
}

// The start/done handshake of one sequential model.
struct Handshake {
  sc_signal<sc_logic> start;
  sc_signal<sc_logic> done;

  template <class M> void bind(M &m, sc_clock &clk, sc_signal<sc_logic> &reset) {
    m._cas_clk(clk);
    m._cas_reset(reset);
    m._cas_start(start);
    m._cas_done(done);
  }

  // One call: waits for the idle state, raises start until the model
  // takes it, then runs until done rises again. False on a timeout.
  bool call() {
    if (!runUntil([&] { return done.read() == SC_LOGIC_1; }))
      return false;
    start.write(SC_LOGIC_1);
    if (!runUntil([&] { return done.read() == SC_LOGIC_0; }))
      return false;
    start.write(SC_LOGIC_0);
    return runUntil([&] { return done.read() == SC_LOGIC_1; });
  }

  // One call as call(), a cycle() (which runs the simulation one clock
  // cycle) at a time: the cycles from the model's taking the start to done
  // rising again, or -1 when a wait takes more than limit cycles. Started
  // in the middle of a cycle, every sample lies away from the edges.
  int timedCall(const std::function<void()> &cycle, int limit = 400) {
    auto until = [&](sc_logic v) {
      int cycles = 0;
      for (; done.read() != v; cycle())
        if (++cycles > limit)
          return -1;
      return cycles;
    };
    if (until(SC_LOGIC_1) < 0)
      return -1;
    start.write(SC_LOGIC_1);
    const bool taken = until(SC_LOGIC_0) >= 0;
    start.write(SC_LOGIC_0);
    return taken ? until(SC_LOGIC_1) : -1;
  }
  int timedCall(int limit = 400) {
    return timedCall([] { sc_start(10, SC_NS); }, limit);
  }
};
