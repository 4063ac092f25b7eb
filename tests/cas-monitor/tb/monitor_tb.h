// Helpers of the monitor benches: a run that may end in the monitor's
// sc_stop, the clock edges counted by the bench itself, and the readers of
// the logs the monitor writes.
#pragma once

#include "tb_common.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tb {

// Counts the rising clock edges from time 0 on, independently of the
// model's own cycle counter.
SC_MODULE(EdgeCounter) {
  sc_in<bool> clk;
  unsigned edges = 0;
  void count() { ++edges; }
  SC_CTOR(EdgeCounter) {
    SC_METHOD(count);
    sensitive << clk.pos();
    dont_initialize();
  }
};

enum class RunEnd { Done, Stopped, Timeout };

inline const char *toText(RunEnd e) {
  switch (e) {
  case RunEnd::Done:
    return "done";
  case RunEnd::Stopped:
    return "stopped";
  default:
    return "timeout";
  }
}

inline bool stopped() { return sc_get_status() == SC_STOPPED; }

// One start/done handshake, one nanosecond at a time; it ends early when
// the simulation was stopped, after which nothing may be simulated.
inline RunEnd runOnce(Control &c, unsigned limitCycles) {
  c.start.write(SC_LOGIC_1);
  const unsigned limit = limitCycles * 10;
  unsigned steps = 0;
  while (c.done.read() != SC_LOGIC_0) {
    sc_start(1, SC_NS);
    if (stopped())
      return RunEnd::Stopped;
    if (++steps > limit)
      return RunEnd::Timeout;
  }
  c.start.write(SC_LOGIC_0);
  while (c.done.read() != SC_LOGIC_1) {
    sc_start(1, SC_NS);
    if (stopped())
      return RunEnd::Stopped;
    if (++steps > limit)
      return RunEnd::Timeout;
  }
  sc_start(1, SC_NS);
  return stopped() ? RunEnd::Stopped : RunEnd::Done;
}

inline void expectEnd(RunEnd actual, RunEnd expected, const std::string &what) {
  if (actual == expected)
    return;
  ++failures();
  std::cerr << "FAIL " << what << ": the run ended " << toText(actual) << ", expected " << toText(expected) << "\n";
}

inline void expectTrue(bool ok, const std::string &what) {
  if (ok)
    return;
  ++failures();
  std::cerr << "FAIL " << what << "\n";
}

// The monitor's cycle counter also counts its own start-up run, so it reads
// 1101 on the 1100th rising edge from time 0; read before its update on
// that edge, it would stop one edge later.
inline void expectStopAtCycle1101(unsigned edges) {
  std::cout << "stopped at " << sc_time_stamp() << " after " << edges << " clock edges\n";
  expectTrue(stopped() && (edges == 1100 || edges == 1101),
             "the simulation stopped after " + std::to_string(edges) + " clock edges, not at cycle 1101");
}

inline std::vector<std::string> readLines(const std::string &path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

inline bool fileExists(const std::string &path) { return std::ifstream(path).good(); }

inline std::size_t countLine(const std::vector<std::string> &lines, const std::string &text) {
  std::size_t n = 0;
  for (const std::string &l : lines)
    n += l == text;
  return n;
}

// The deadlock report that the monitor writes on DOUT for channel ch: an
// empty line, the channel's line, the hint and another empty line.
inline void expectDeadlockReport(const std::vector<std::string> &dout, const std::string &ch) {
  const std::string line = ch + " fifo channel deadlock!!";
  const std::string hint = "Please consult fifo channel usage file to enlarge fifo channel depth!!";
  for (std::size_t i = 1; i + 2 < dout.size(); ++i)
    if (dout[i] == line && dout[i - 1].empty() && dout[i + 1] == hint && dout[i + 2].empty())
      return;
  ++failures();
  std::cerr << "FAIL no deadlock report for " << ch << " on DOUT\n";
}

inline void expectNoDeadlockReport(const std::vector<std::string> &dout, const std::string &ch) {
  expectTrue(countLine(dout, ch + " fifo channel deadlock!!") == 0, ch + " reported as deadlocked");
}

// One sample of a channel's usage log: the time stamp and the number.
struct Usage {
  std::string time;
  unsigned long value = 0;
};

// The samples of "<ch> frnum  : <time>,<n>" (kind "frnum") or of the avnum
// lines, in the order written.
inline std::vector<Usage> usageSamples(const std::vector<std::string> &log, const std::string &ch,
                                       const std::string &kind) {
  const std::string prefix = ch + " " + kind + "  : ";
  std::vector<Usage> samples;
  for (const std::string &l : log) {
    if (l.compare(0, prefix.size(), prefix) != 0)
      continue;
    const std::string rest = l.substr(prefix.size());
    const std::size_t comma = rest.rfind(',');
    if (comma == std::string::npos)
      continue;
    samples.push_back({rest.substr(0, comma), std::stoul(rest.substr(comma + 1))});
  }
  return samples;
}

// A time stamp of the log ("70 ns") in nanoseconds.
inline double nanoseconds(const std::string &text) {
  std::istringstream in(text);
  double value = 0;
  std::string unit;
  in >> value >> unit;
  return unit == "us" ? value * 1000 : unit == "ps" ? value / 1000 : value;
}

// Checks a channel's usage log: one free and one available count per
// sample, one sample per clock period, the two counts never more than the
// depth together (less while a write or read of the same edge is pending);
// returns the samples of free places.
inline std::vector<Usage> checkUsageLog(const std::string &ch, unsigned depth) {
  const std::vector<std::string> log = readLines(ch + ".dbg");
  const std::vector<Usage> free = usageSamples(log, ch, "frnum");
  const std::vector<Usage> avail = usageSamples(log, ch, "avnum");
  expectTrue(!free.empty(), ch + ".dbg holds no samples");
  expectTrue(free.size() == avail.size() && log.size() == 2 * free.size(),
             ch + ".dbg does not pair each free count with an available count");
  for (std::size_t i = 0; i < free.size() && i < avail.size(); ++i) {
    const bool nextCycle = i == 0 || nanoseconds(free[i].time) - nanoseconds(free[i - 1].time) == 10.0;
    if (free[i].time != avail[i].time || free[i].value + avail[i].value > depth || !nextCycle) {
      expectTrue(false, ch + ".dbg sample " + std::to_string(i) + " at " + free[i].time + ": " +
                            std::to_string(free[i].value) + " free and " + std::to_string(avail[i].value) +
                            " available in a channel of depth " + std::to_string(depth));
      break;
    }
  }
  return free;
}

} // namespace tb
