// The debug trace of a model written with --debug: the trace file holds
// each traced value on a line of its own after a tab, and the header holds
// each trace statement with the tab character in its literal, the next
// statement on the following line.
#include "trace.cas.h"

#include "SimCheck.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

using namespace qrv_cas_sim;

namespace {

std::vector<std::string> lines(const char *path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);)
    out.push_back(line);
  return out;
}

} // namespace

int sc_main(int, char *[]) {
  sc_clock clk("clk", 10, SC_NS);
  sc_signal<sc_logic> reset, start, done;
  sc_signal<sc_uint<32>> a, ret;
  SimCheck check;
  {
    Vuro_Sim_trace m("trace");
    m._cas_clk(clk), m._cas_reset(reset), m._cas_start(start), m._cas_done(done);
    m.a(a), m.ret_result(ret);
    reset.write(SC_LOGIC_1);
    start.write(SC_LOGIC_0);
    sc_start(20, SC_NS);
    reset.write(SC_LOGIC_0);
    const std::uint32_t input = 5;
    a.write(input);
    check.that(runUntil([&] { return done.read() == SC_LOGIC_1; }), "idle");
    start.write(SC_LOGIC_1);
    check.that(runUntil([&] { return done.read() == SC_LOGIC_0; }), "started");
    start.write(SC_LOGIC_0);
    check.that(runUntil([&] { return done.read() == SC_LOGIC_1; }), "done");
    check.equal(ret.read().to_uint64(), 2 * input + 3, "2a + 3");
  }

  // The trace: each state's values between its enter line and "}".
  const std::vector<std::string> trace = lines("Vuro_Sim_trace.dbg");
  std::vector<std::string> values;
  for (const std::string &line : trace)
    if (!line.empty() && line[0] == '\t')
      values.push_back(line);
  const std::vector<std::string> want = {"\tar =  5", "\ttwice =  10", "\tmore =  13"};
  check.that(values.size() >= want.size(), "three traced values");
  for (std::size_t i = 0; i < want.size() && i < values.size(); ++i)
    check.equal(values[i], want[i], "traced value", i);

  // The header: a tab inside the literal, no backslash escape, and the
  // statement that follows on the very next line.
  const std::vector<std::string> header = lines(TRACE_HEADER);
  int traced = 0;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string &line = header[i];
    if (line.find("DOUT << \"\t") == std::string::npos && line.find("DOUT << \"\\t") == std::string::npos)
      continue;
    ++traced;
    check.that(line.find("DOUT << \"\t") != std::string::npos, "the trace literal holds a tab character");
    const bool nextFilled = i + 1 < header.size() && header[i + 1].find_first_not_of(' ') != std::string::npos;
    check.that(nextFilled, "no empty line after a trace statement");
  }
  check.equal(traced, 3, "trace statements in the header");
  return check.result();
}
