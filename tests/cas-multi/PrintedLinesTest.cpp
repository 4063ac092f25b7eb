// Lines of the multi-function printers that the simulated designs do not
// reach: memory objects and debug traces, FIFO counters, several FIFOs in
// one access, reductions and waits, pipelined and output-only callees,
// ping-pong and pass-through bindings, and the Tcl description of a
// pipelined top with global, hidden and initialised ports.
#include "fsmd/CasWriter.h"
#include "fsmd/DataModel.h"
#include "synth/Design.h"
#include "synth/DesignLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Written {
  std::string header;
  std::string tcl;
  std::string counters;
};

// Writes every function of the design, callees first, as the compiler does.
std::map<std::string, Written> writeAll(const synth::Design &design, bool debug, bool monitor) {
  std::map<std::string, Written> out;
  std::vector<std::string> counterNames;
  for (fsmd::Fsmd *f : design.getWriteOrder()) {
    std::ostringstream header, tcl, counters;
    fsmd::CasWriter writer(f, header, tcl, counters, f == design.getTop(), false, debug, monitor, 1, counterNames);
    writer.write();
    out[f->getName()] = {header.str(), tcl.str(), counters.str()};
  }
  return out;
}

// The text's lines with their indentation removed.
std::vector<std::string> lines(const std::string &text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const auto first = line.find_first_not_of(' ');
    out.push_back(first == std::string::npos ? std::string() : line.substr(first));
  }
  return out;
}

int count(const std::string &text, const std::string &line) {
  int n = 0;
  for (const std::string &l : lines(text))
    n += l == line ? 1 : 0;
  return n;
}

// Index of the first line equal to `line` at or after `from`; -1 if none.
int find(const std::vector<std::string> &ls, const std::string &line, int from = 0) {
  for (int i = from; i < static_cast<int>(ls.size()); ++i)
    if (ls[static_cast<std::size_t>(i)] == line)
      return i;
  return -1;
}

// The next line after `at` that is not a pipeline phi-update comment.
int nextStatement(const std::vector<std::string> &ls, int at) {
  for (++at; at < static_cast<int>(ls.size()); ++at) {
    const std::string &l = ls[static_cast<std::size_t>(at)];
    if (l != "// updatephiinpipeline" && l != "// done updatephiinpipeline")
      break;
  }
  return at;
}

const char *const kMemoryDesign = R"({
  "format": "kelq-design", "version": 1, "name": "m",
  "globals": [ { "name": "g", "type": "i16", "array": 8 } ],
  "functions": [
    { "name": "worker", "states": 3,
      "ports": [ { "name": "g", "global": true, "interface": "memory", "dir": "inout" },
                 { "name": "arr", "type": "i16", "array": 4, "interface": "memory" },
                 { "name": "mp", "type": "i16", "array": 4, "interface": "memory", "dir": "inout" },
                 { "name": "o", "type": "i8", "pointer": true, "dir": "out", "interface": "fifo" },
                 { "name": "f1", "type": "i8", "pointer": true, "interface": "fifo" },
                 { "name": "f2", "type": "i8", "pointer": true, "interface": "fifo" },
                 { "name": "c", "type": "i1" } ],
      "blocks": [ { "name": "e", "ops": [
        { "name": "v", "op": "ifread", "type": "i16", "args": ["c"], "state": 1 },
        { "op": "store", "args": ["v", {"elem": "g", "index": 3}], "state": 1 },
        { "name": "loc", "op": "alloca", "type": "i16", "array": 4, "state": 1 },
        { "op": "store", "args": ["v", {"elem": "loc", "index": 2}], "state": 1 },
        { "name": "ga", "op": "getelementptr", "type": "i16", "pointer": true, "args": ["mp", 0, 1], "state": 1 },
        { "name": "lv", "op": "load", "type": "i16", "args": ["ga"], "state": 1 },
        { "op": "store", "args": ["lv", "ga"], "state": 1 },
        { "op": "ifwrite", "args": ["o", {"int": 9, "type": "i8"}], "state": 2 },
        { "op": "ifnbwrite", "args": ["o", {"int": 8, "type": "i8"}], "state": 2 },
        { "name": "two", "op": "ifread", "type": ["i8", "i8"], "args": ["f1", "f2"], "state": 2 },
        { "name": "xn", "op": "xnor_reduce", "type": "i1", "args": ["lv"], "state": 2 },
        { "name": "na", "op": "nand_reduce", "type": "i1", "args": ["lv"], "state": 2 },
        { "name": "orr", "op": "or_reduce", "type": "i1", "args": ["lv"], "state": 2 },
        { "name": "no", "op": "nor_reduce", "type": "i1", "args": ["lv"], "state": 2 },
        { "name": "bk", "op": "bitselect", "type": "i1", "args": [{"int": 5, "type": "i8"}, 2], "state": 2 },
        { "op": "wait_unimplemented", "state": 3 },
        { "op": "wait", "state": 3 },
        { "op": "wait_until", "args": ["v"], "state": 3 },
        { "op": 1101, "state": 3 },
        { "op": 1155, "state": 3 },
        { "op": "ret", "state": 3 } ] } ] },
    { "name": "top", "states": 2,
      "ports": [ { "name": "g", "global": true, "interface": "memory", "dir": "inout" }, { "name": "c", "type": "i1" } ],
      "df_channels": [ {"value": "s", "depth": 2}, {"value": "s1", "depth": 2}, {"value": "s2", "depth": 2} ],
      "blocks": [ { "name": "e", "ops": [
        { "name": "la", "op": "alloca", "type": "i16", "array": 4, "state": 1 },
        { "name": "lm", "op": "alloca", "type": "i16", "array": 4, "state": 1 },
        { "name": "s", "op": "alloca", "type": "i8", "pointer": true, "state": 1 },
        { "name": "s1", "op": "alloca", "type": "i8", "pointer": true, "state": 1 },
        { "name": "s2", "op": "alloca", "type": "i8", "pointer": true, "state": 1 },
        { "op": "call", "callee": "worker", "args": ["g", "la", "lm", "s", "s1", "s2", "c"], "state": 1, "span": 2 },
        { "op": "ret", "state": 2 } ] } ] }
  ] })";

TEST(PrintedLines, MemoryAndInterfaceOperations) {
  auto design = synth::parseDesign(kMemoryDesign, "m.json");
  const auto written = writeAll(*design, /*debug=*/true, /*monitor=*/true);
  const std::string &h = written.at("worker").header;

  // A memory object's element is written by a call; a local array's
  // element is assigned the value.
  EXPECT_EQ(count(h, "g.write(3,v);"), 1);
  EXPECT_EQ(count(h, "loc[2] = v;"), 1);
  EXPECT_EQ(count(h, "loc[2];"), 0);
  // A memory port is read and written through calls, each with its trace.
  EXPECT_EQ(count(h, "lv = mp.read(1);"), 1);
  EXPECT_EQ(count(h, "mp.write(1,lv);"), 1);
  EXPECT_EQ(count(h, "DOUT << \"read from \" <<\"mp. \" << 1 <<\" with value = \" << hex << lv << std::endl;"), 1);
  EXPECT_EQ(count(h, "DOUT <<  \"write to \" <<\"mp. \" << 1 <<\" with value = \" << hex << lv << std::endl;"), 1);

  // FIFO writes count on the monitor's counter of the port.
  const std::vector<std::string> ls = lines(h);
  const int write = find(ls, "o.write(9);");
  ASSERT_GE(write, 0);
  EXPECT_EQ(ls[static_cast<std::size_t>(write + 1)], "::qrv_cas_sim::Vuro_Sim_worker_cnt_o++;");
  const int nbWrite = find(ls, "o.nb_write(8);");
  ASSERT_GE(nbWrite, 0);
  EXPECT_EQ(ls[static_cast<std::size_t>(nbWrite + 1)], "::qrv_cas_sim::Vuro_Sim_worker_cnt_o++;");
  EXPECT_EQ(lines(written.at("worker").counters), std::vector<std::string>{"sc_uint<32> Vuro_Sim_worker_cnt_o;"});

  // One read of two FIFOs guards on both and assigns nothing.
  const int guard = find(ls, "if (f1.num_available() == 0) break;");
  ASSERT_GE(guard, 0);
  EXPECT_EQ(ls[static_cast<std::size_t>(guard + 1)], "if (f2.num_available() == 0) break;");
  EXPECT_EQ(h.find(".read();"), std::string::npos);

  EXPECT_EQ(count(h, "xn = lv.xnor_reduce();"), 1);
  EXPECT_EQ(count(h, "na = lv.nand_reduce();"), 1);
  EXPECT_EQ(count(h, "orr = lv.or_reduce();"), 1);
  EXPECT_EQ(count(h, "no = lv.nor_reduce();"), 1);
  EXPECT_EQ(count(h, "bk = sc_uint<8>  (5)[2];"), 1);
  // The waits and the interface operations that print only comments, in
  // their order.
  int at = find(ls, "//wait functions haven't been implemented");
  ASSERT_GE(at, 0);
  for (const char *next : {"wait();", "while(!v) wait();", "ifwrite/ifread", "//interface function call here"}) {
    at = nextStatement(ls, at);
    ASSERT_LT(at, static_cast<int>(ls.size()));
    EXPECT_EQ(ls[static_cast<std::size_t>(at)], next);
  }

  // The caller: memory channels take no number, the FIFO channels are the
  // dataflow channels, a global port passes straight through.
  const std::string &t = written.at("top").header;
  EXPECT_EQ(count(t, "sc_mem<sc_uint<16>   > channel_top_worker_arr;"), 1);
  EXPECT_EQ(count(t, "sc_mem<sc_uint<16>   > channel_top_worker_mp;"), 1);
  EXPECT_NE(t.find(", channel_top_worker_arr(\"mem_channel\",4, la)"), std::string::npos);
  EXPECT_NE(t.find(", channel_top_worker_mp(\"mem_channel\",4, lm)"), std::string::npos);
  EXPECT_EQ(count(t, "sc_fifo<sc_uint<8>   > channel_df_s;"), 1);
  EXPECT_EQ(count(t, "worker.g(g);"), 1);
  EXPECT_EQ(count(t, "worker.o(channel_df_s);"), 1);
  EXPECT_EQ(count(t, "worker.f1(channel_df_s1);"), 1);
}

const char *const kCalleeDesign = R"({
  "format": "kelq-design", "version": 1, "name": "c",
  "functions": [
    { "name": "pp", "return": "i8", "states": 2, "pipelined": true, "ii": 1,
      "ports": [ { "name": "a", "type": "i8" } ],
      "pipelines": [ { "states": [1, 2], "ii": 1 } ],
      "blocks": [ { "name": "e", "ops": [
        { "name": "av", "op": "ifread", "type": "i8", "args": ["a"], "state": 1 },
        { "op": "ret", "args": ["av"], "state": 2 } ] } ] },
    { "name": "slow", "return": "i8", "states": 2, "latency": -1,
      "ports": [ { "name": "a", "type": "i8" } ],
      "blocks": [ { "name": "e", "ops": [
        { "name": "av", "op": "ifread", "type": "i8", "args": ["a"], "state": 1 },
        { "op": "ret", "args": ["av"], "state": 2 } ] } ] },
    { "name": "src", "combinational": true,
      "ports": [ { "name": "q", "type": "i8", "pointer": true, "dir": "out" } ],
      "blocks": [ { "name": "e", "ops": [
        { "op": "store", "args": [{"int": 4, "type": "i8"}, "q"] },
        { "op": "ret" } ] } ] },
    { "name": "pong", "states": 2,
      "ports": [ { "name": "m", "type": "i8", "array": 4, "interface": "memory", "df_pipeline": 1 },
                 { "name": "io", "type": "i8", "pointer": true, "dir": "inout" } ],
      "blocks": [ { "name": "e", "ops": [ { "op": "ret", "state": 2 } ] } ] },
    { "name": "top", "states": 5,
      "ports": [ { "name": "x", "type": "i8" },
                 { "name": "p", "type": "i8", "pointer": true, "dir": "inout" } ],
      "blocks": [ { "name": "e", "ops": [
        { "name": "buf", "op": "alloca", "type": "i8", "array": 4, "state": 1 },
        { "name": "q", "op": "alloca", "type": "i8", "pointer": true, "state": 1 },
        { "name": "r", "op": "call", "callee": "pp", "type": "i8", "args": [{"int": 3, "type": "i8"}], "state": 1, "span": 2 },
        { "name": "w", "op": "call", "callee": "slow", "type": "i8", "args": ["x"], "state": 2, "span": 3 },
        { "op": "call", "callee": "src", "args": ["q"], "state": 4 },
        { "op": "call", "callee": "pong", "args": ["buf", "p"], "state": 4, "span": 2 },
        { "op": "ret", "state": 5 } ] } ] }
  ] })";

TEST(PrintedLines, CalleeKinds) {
  auto design = synth::parseDesign(kCalleeDesign, "c.json");
  // A stale entry, as a function of an earlier design at the same address
  // leaves behind, must not give a clocked callee a virtual clock.
  fsmd::DesignInfo::addOutputOnlyCombFsmd(design->findFunction("slow"));
  const auto written = writeAll(*design, false, false);
  const std::string &t = written.at("top").header;
  const std::vector<std::string> ls = lines(t);

  // A pipelined callee: its ready signal is declared, bound and waited
  // for before the arguments; the later state of the call releases its
  // start, or the callee would take the call again in every cycle.
  EXPECT_EQ(count(t, "sc_signal<sc_logic> pp__cas_ready;"), 1);
  EXPECT_EQ(count(t, "pp._cas_ready(pp__cas_ready);"), 1);
  const int ready = find(ls, "while( pp__cas_ready.read() != SC_LOGIC_1 ) wait();");
  ASSERT_GE(ready, 0);
  EXPECT_EQ(ls[static_cast<std::size_t>(ready + 1)], "channel_top_pp_a.write(3);");
  EXPECT_EQ(count(t, "pp__cas_start.write(SC_LOGIC_0);"), 1);

  // Unknown latency over three states: both later states release start;
  // only the completing one waits on done, one picosecond and then with a
  // bare wait (never for done to drop: a callee that finished while the
  // caller waited elsewhere keeps it raised), and fetches the result.
  EXPECT_EQ(count(t, "slow__cas_start.write(SC_LOGIC_0);"), 2);
  EXPECT_EQ(t.find("while (slow__cas_done.read() != SC_LOGIC_0)"), std::string::npos);
  const int waits = find(ls, "while (slow__cas_done.read() != SC_LOGIC_1) wait();");
  ASSERT_GE(waits, 2);
  EXPECT_EQ(ls[static_cast<std::size_t>(waits - 2)], "wait(1, SC_PS);");
  EXPECT_EQ(count(t, "while (slow__cas_done.read() != SC_LOGIC_1) wait();"), 1);
  EXPECT_EQ(count(t, "// call latency = -1"), 2);
  EXPECT_EQ(count(t, "w[0] = slow_signal;"), 1);

  // An output-only combinational callee gets the caller's clock as its
  // virtual clock, and its output is not written by the call.
  EXPECT_EQ(count(t, "src.qrv_virtual_clock(_cas_clk);"), 1);
  EXPECT_EQ(t.find("slow.qrv_virtual_clock"), std::string::npos);
  EXPECT_EQ(count(t, "// call src which is a 0 cyclemodule"), 1);
  EXPECT_EQ(t.find("channel_top_src_q.write"), std::string::npos);

  // A dataflow-pipeline memory port is bound to a ping-pong channel; the
  // caller's in-out pointer port is passed half by half.
  EXPECT_EQ(count(t, "sc_pingpong_mem<sc_uint<8>   > channel_top_pong_m;"), 1);
  EXPECT_NE(t.find(", channel_top_pong_m(\"mem_channel\",4)\n"), std::string::npos);
  EXPECT_EQ(count(t, "pong.io_qrv_i(p_qrv_i);"), 1);
  EXPECT_EQ(count(t, "pong.io_qrv_o(p_qrv_o);"), 1);
  EXPECT_EQ(t.find("pong.io_qrv_i.write"), std::string::npos);
}

// The numbers of the numbered channels ("chnl" + n) a header initialises.
std::vector<int> channelNumbers(const std::string &header) {
  std::vector<int> out;
  const std::string key = "(\"chnl";
  for (std::size_t at = header.find(key); at != std::string::npos; at = header.find(key, at + 1)) {
    const std::size_t digits = at + key.size();
    std::size_t end = digits;
    while (end < header.size() && std::isdigit(static_cast<unsigned char>(header[end])))
      ++end;
    if (end > digits && header[end] == '"')
      out.push_back(std::stoi(header.substr(digits, end - digits)));
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(PrintedLines, ChannelNumbersGoOnAcrossWriters) {
  std::vector<int> first;
  std::vector<int> second;
  for (std::vector<int> *numbers : {&first, &second}) {
    auto design = synth::parseDesign(kCalleeDesign, "c.json");
    *numbers = channelNumbers(writeAll(*design, false, false).at("top").header);
  }
  // pp's constant argument and src's pointer (its output half takes no
  // number of its own); slow's argument is the caller's port, no channel.
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i], first[0] + static_cast<int>(i));
    EXPECT_EQ(second[i], first[i] + static_cast<int>(first.size()));
  }
}

const char *const kTclDesign = R"({
  "format": "kelq-design", "version": 1, "name": "d",
  "globals": [ { "name": "gv", "type": "i32" } ],
  "functions": [
    { "name": "ptop", "return": "double", "states": 3, "pipelined": true, "ii": 2, "latency": 5,
      "pipelines": [ { "states": [1, 2, 3], "ii": 2 } ],
      "ports": [ { "name": "fl", "type": "float" },
                 { "name": "gv", "global": true, "pointer": true, "dir": "inout" },
                 { "name": "hid", "type": "i4", "hidden": true },
                 { "name": "iv", "type": "i8", "init": [5] } ],
      "blocks": [ { "name": "e", "ops": [ { "op": "ret", "args": [0.5], "state": 3 } ] } ] }
  ] })";

TEST(PrintedLines, TclDescriptionOfPipelinedTop) {
  auto design = synth::parseDesign(kTclDesign, "d.json");
  const auto written = writeAll(*design, false, false);
  const std::vector<std::string> ls = lines(written.at("ptop").tcl);
  EXPECT_GE(find(ls, "set isPipelined 1"), 0);
  const int ii = find(ls, "set pipeII 2");
  ASSERT_GE(ii, 0);
  EXPECT_EQ(ls[static_cast<std::size_t>(ii + 1)], "set pipeLatency 5");
  EXPECT_GE(find(ls, "set C_modelType { double 64 }"), 0);
  EXPECT_GE(find(ls, "\t{ fl float 32 regular  }"), 0);
  EXPECT_GE(find(ls, "\t{ gv int 32 regular {pointer 2} {global 2}  }"), 0);
  EXPECT_GE(find(ls, "\t{ iv int 8 regular  }"), 0);
  // The hidden port is left out of the C signature, not out of the ports.
  EXPECT_EQ(written.at("ptop").tcl.find("{ hid "), std::string::npos);
  EXPECT_GE(find(ls, "\t{hid sc_in sc_uint<4>   4 wire }"), 0);
  EXPECT_GE(find(ls, "\t{iv sc_in sc_uint<8>   8 wire {5}}"), 0);
  EXPECT_GE(find(ls, "\t{_cas_ready sc_out sc_logic 1 ready }"), 0);

  fsmd::Fsmd *top = design->getTop();
  ssdm::Port *gv = top->getCdfg()->getPorts().at(1);
  EXPECT_EQ(fsmd::GetCType(gv, false, true), "int* gv");
  EXPECT_EQ(fsmd::GetCType(gv, true, false), "int");
  EXPECT_EQ(fsmd::GetCType(top->getCdfg(), true, true), "double ptop");
}

} // namespace
