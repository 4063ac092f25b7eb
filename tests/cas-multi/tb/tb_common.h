// Shared driver of the model simulations: clock, reset and the start/done
// handshake of a top module, and a failure count for the checks.
#pragma once

#include <systemc.h>

#include <cstdint>
#include <iostream>
#include <string>

namespace tb {

inline int &failures() {
  static int count = 0;
  return count;
}

template <class A, class B> void expectEq(const A &actual, const B &expected, const std::string &what) {
  const auto a = static_cast<std::uint64_t>(actual);
  const auto e = static_cast<std::uint64_t>(expected);
  if (a == e)
    return;
  ++failures();
  std::cerr << "FAIL " << what << ": got " << a << ", expected " << e << "\n";
}

// The handshake signals of a sequential top module.
struct Control {
  sc_clock clk{"clk", 10, SC_NS};
  sc_signal<sc_logic> start{"start"};
  sc_signal<sc_logic> reset{"reset"};
  sc_signal<sc_logic> done{"done"};

  template <class Top> void bind(Top &top) {
    top._cas_clk(clk);
    top._cas_start(start);
    top._cas_reset(reset);
    top._cas_done(done);
  }

  void resetModel() {
    start.write(SC_LOGIC_0);
    reset.write(SC_LOGIC_1);
    sc_start(30, SC_NS);
    reset.write(SC_LOGIC_0);
    sc_start(30, SC_NS);
  }

  // Starts one run and waits for its end; false when the model does not
  // finish within `limit` clock cycles.
  bool run(unsigned limit = 1000) {
    start.write(SC_LOGIC_1);
    unsigned steps = 0;
    while (done.read() != SC_LOGIC_0) {
      sc_start(1, SC_NS);
      if (++steps > limit * 10)
        return timeout("start");
    }
    start.write(SC_LOGIC_0);
    while (done.read() != SC_LOGIC_1) {
      sc_start(1, SC_NS);
      if (++steps > limit * 10)
        return timeout("done");
    }
    sc_start(1, SC_NS);
    return true;
  }

  bool timeout(const char *what) {
    ++failures();
    std::cerr << "FAIL the model did not raise " << what << " in time\n";
    return false;
  }
};

inline int result() {
  if (failures() == 0)
    std::cout << "PASS\n";
  return failures() == 0 ? 0 : 1;
}

} // namespace tb
