// The runs of a callee inside a model, counted by the rises of its done
// signal, sampled once a cycle: one per run (a pipelined callee's done
// rises once per result).
#pragma once

#include <systemc.h>

#include <vector>

struct DoneRises {
  const char *name;
  sc_signal<sc_logic> &done;
  int calls = 1; // runs expected per call of the model
  int rises = 0;
  bool was = true;

  void sample() {
    const bool high = done.read() == SC_LOGIC_1;
    if (!was && high)
      ++rises;
    was = high;
  }
};

inline void sampleAll(std::vector<DoneRises> &callees) {
  for (DoneRises &c : callees)
    c.sample();
}
