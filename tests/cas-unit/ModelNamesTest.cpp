// The names a model declares: every design name that would meet a name of
// the model, of SystemC, of the runtime or of a header's macros is mapped;
// a model's ports are named by a rule of the function alone; counters of
// different classes and ports never coincide.
#include "CasWriterInspector.h"
#include "DesignFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace {

using castest::function;
using castest::port;

bool mapped(const std::string &id) { return id.rfind("_qrv_id_", 0) == 0; }

TEST(ModelNamesTest, MapsNamesOfTheModelSystemCAndTheHeaders) {
  const char *taken[] = {// Enumerators, locals and members of the model.
                         "stg_1", "stg_idle", "stg_pipe_idle", "stg_x", "Total_States", "_qrv_index", "_qrv_tmpLoop",
                         "_auto_i", "_auto_head", "mLatCnter", "monitor", "proc_cnter", "startMonitor", "getModuloAdd",
                         "_cas_start", "qrv_virtual_clock", "qrv_cas_sim",
                         // Names the model derives: channels, monitor members, classes, counters.
                         "channel_top_leaf_a", "channel_df_x", "dl_x", "DOUT_x", "mnt_x", "Vuro_Sim_leaf",
                         "trevalo_fcmp_oeq",
                         // SystemC, the runtime and the functions a model calls.
                         "sc_uint", "sc_logic", "sc_main", "SC_LOGIC_1", "SC_PS", "zvk_ctpop", "fmod", "sqrt",
                         // Macros: the model's own, include guards, and the headers'.
                         "COUNTER", "DELTA_CNT", "TREVALO_FCMP_HELPERS", "QRV_MEM_H", "NULL", "EOF", "INT_MAX",
                         "assert", "errno", "stdin", "linux", "unix", "offsetof"};
  std::set<std::string> seen;
  for (const char *name : taken) {
    const std::string id = fsmd::formatValueName(name);
    EXPECT_TRUE(mapped(id)) << name << " is kept as " << id;
    EXPECT_TRUE(seen.insert(id).second) << name;
  }
  // Near names stay as they are.
  for (const char *kept : {"stg", "stg1", "sc", "Sc_uint", "channel", "dl", "mnt", "Null", "counter", "X", "x", "std",
                           "ret_result", "ret_result1", "leaf_signal", "k_copy", "monitors", "qrv"})
    EXPECT_EQ(fsmd::formatValueName(kept), kept);
}

// Every macro the headers a model includes define (listed at build time by
// the compiler) under a name a design could choose is mapped.
TEST(ModelNamesTest, MapsEveryMacroOfTheModelsHeaders) {
  std::ifstream in(KELQ_MODEL_MACROS);
  ASSERT_TRUE(in.good()) << KELQ_MODEL_MACROS;
  unsigned checked = 0;
  for (std::string line; std::getline(in, line);) {
    // "#define NAME ..." or "#define NAME(args) ..."
    if (line.rfind("#define ", 0) != 0)
      continue;
    std::string name = line.substr(8);
    name = name.substr(0, name.find_first_of(" ("));
    if (name.empty() || name[0] == '_' || name.find("__") != std::string::npos)
      continue;
    ++checked;
    EXPECT_TRUE(mapped(fsmd::formatValueName(name))) << "macro " << name << " is kept";
    EXPECT_TRUE(fsmd::isReservedName(name)) << "macro " << name << " may name a member";
  }
  EXPECT_GT(checked, 100u);
}

TEST(ModelNamesTest, PortNamesDependOnTheFunctionAlone) {
  castest::DesignMaker m;
  synth::PortSpec p = port("p", m.i(8), 2);
  p.pointer = true;
  m.add(function("f", 1, {castest::ret(1, {castest::ref("p")})},
                 {port("ret_result", m.i(8), 1), port("ret_result1", m.i(8), 1), p, port("p_qrv_i", m.i(8)),
                  port("p_qrv_o", m.i(8), 1), port("x", m.i(8)), port("$x", m.i(8))},
                 m.i(8)));
  auto d = m.build();
  const std::vector<std::string> ids = fsmd::portIdentifiers(d->getTop());
  const std::vector<std::string> want = {"_qrv_id_ret_5fresult", "ret_result1", "p",           "_qrv_id_p_5fqrv_5fi",
                                         "_qrv_id_p_5fqrv_5fo",  "x",           "_qrv_id__24x"};
  EXPECT_EQ(ids, want);
}

TEST(ModelNamesTest, CountersOfDifferentClassesAndPortsDiffer) {
  const std::pair<const char *, const char *> pairs[] = {
      {"Vuro_Sim_a", "b_cnt_c"}, {"Vuro_Sim_a_cnt_b", "c"},   {"Vuro_Sim_a", "cnt_b_cnt_c"}, {"Vuro_Sim_a_cnt", "b"},
      {"Vuro_Sim_a", "cnt_b"},   {"Vuro_Sim_a_cnt_cnt", "b"}, {"Vuro_Sim_a", "q_1"},         {"Vuro_Sim_a", "q"}};
  std::set<std::string> seen;
  for (const auto &[cls, port] : pairs) {
    const std::string counter = fsmd::CasWriterInspector::fifoCounterName(cls, port);
    EXPECT_TRUE(seen.insert(counter).second) << cls << " and " << port << " give " << counter;
  }
  EXPECT_EQ(fsmd::CasWriterInspector::fifoCounterName("Vuro_Sim_a", "q_1"), "Vuro_Sim_a_cnt_q_1");
}

} // namespace
