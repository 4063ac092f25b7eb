// Lines of the pipeline printers that the simulations do not tell apart:
// the wait of the last slot of a pipelined function for any wait unit, the
// end of each dataflow-pipeline case, and the operation filter of dataflow
// pipelines with its exported questions.
#include "fsmd/CasDfPipeline.h"
#include "fsmd/CasWriter.h"
#include "fsmd/DataModel.h"
#include "synth/Design.h"
#include "synth/DesignLoader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The header of function `name`, its callees written first.
std::string headerOf(const synth::Design &design, const std::string &name, bool dataflow, unsigned waitUnit) {
  std::vector<std::string> counterNames;
  std::string result;
  for (fsmd::Fsmd *f : design.getWriteOrder()) {
    std::ostringstream header, tcl, counters;
    fsmd::CasWriter writer(f, header, tcl, counters, f == design.getTop(), dataflow, false, false, waitUnit,
                           counterNames);
    writer.write();
    if (f->getName() == name)
      result = header.str();
  }
  return result;
}

// The text's lines without their indentation.
std::vector<std::string> lines(const std::string &text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const auto first = line.find_first_not_of(' ');
    out.push_back(first == std::string::npos ? std::string() : line.substr(first));
  }
  return out;
}

int find(const std::vector<std::string> &ls, const std::string &line) {
  for (std::size_t i = 0; i < ls.size(); ++i)
    if (ls[i] == line)
      return static_cast<int>(i);
  return -1;
}

const char *const kPipelinedFunction = R"({
  "format": "kelq-design", "version": 1, "name": "p",
  "functions": [ { "name": "pf", "return": "i32", "states": 3, "pipelined": true, "ii": 1,
    "ports": [ { "name": "x", "type": "i32" } ],
    "blocks": [ { "name": "e", "ops": [
      { "name": "xr", "op": "ifread", "type": "i32", "args": ["x"], "state": 1 },
      { "name": "r", "op": "add", "type": "i32", "args": ["xr", 1], "state": 3 },
      { "op": "ret", "args": ["r"], "state": 3 } ] } ] } ] })";

struct WaitCase {
  const char *name;
  unsigned waitUnit;
  const char *line;
};
void PrintTo(const WaitCase &c, std::ostream *os) { *os << c.name; }

class LastSlotWait : public ::testing::TestWithParam<WaitCase> {};

// The last slot waits ten wait units, the product taken in 64 bits.
TEST_P(LastSlotWait, PrintsTheWholeProduct) {
  auto design = synth::parseDesign(kPipelinedFunction, "p.json");
  const std::vector<std::string> ls = lines(headerOf(*design, "pf", false, GetParam().waitUnit));
  EXPECT_GE(find(ls, GetParam().line), 0);
  EXPECT_GE(find(ls, "case stg_pipe_idle:"), 0);
}

INSTANTIATE_TEST_SUITE_P(PipelineText, LastSlotWait,
                         ::testing::Values(WaitCase{"unit7", 7, "wait(70, SC_PS);"},
                                           WaitCase{"unitMax", 4294967295u, "wait(42949672950, SC_PS);"},
                                           WaitCase{"unit429496730", 429496730u, "wait(4294967300, SC_PS);"}),
                         [](const ::testing::TestParamInfo<WaitCase> &info) { return std::string(info.param.name); });

// Two dataflow pipelines: the first over a block that goes on to the second,
// the second over a block that branches to itself alone; each calls a
// dataflow module of its own.
const char *const kDataflowPipelines = R"({
  "format": "kelq-design", "version": 1, "name": "d", "top": "dft",
  "functions": [
    { "name": "w", "return": "i32", "states": 2, "dataflow_module": true,
      "ports": [ { "name": "x", "type": "i32" } ],
      "blocks": [ { "name": "e", "ops": [
        { "name": "xr", "op": "ifread", "type": "i32", "args": ["x"], "state": 1 },
        { "op": "ret", "args": ["xr"], "state": 2 } ] } ] },
    { "name": "w2", "return": "i32", "states": 2, "dataflow_module": true,
      "ports": [ { "name": "x", "type": "i32" } ],
      "blocks": [ { "name": "e", "ops": [
        { "name": "xr", "op": "ifread", "type": "i32", "args": ["x"], "state": 1 },
        { "op": "ret", "args": ["xr"], "state": 2 } ] } ] },
    { "name": "dft", "return": "i32", "states": 5,
      "ports": [ { "name": "a", "type": "i32" } ],
      "df_pipelines": [ { "states": [1, 2], "loop": "l1" }, { "states": [3, 4], "loop": "l2" } ],
      "blocks": [
        { "name": "l1", "ops": [
          { "name": "av", "op": "ifread", "type": "i32", "args": ["a"], "state": 1 },
          { "name": "c", "op": "call", "callee": "w", "type": "i32", "args": ["av"], "state": 1, "span": 2 },
          { "op": "br", "targets": ["l2"], "state": 2 } ] },
        { "name": "l2", "ops": [
          { "name": "d", "op": "call", "callee": "w2", "type": "i32", "args": ["c"], "state": 3, "span": 2 },
          { "op": "br", "targets": ["l2"], "state": 4 } ] },
        { "name": "x", "ops": [ { "op": "ret", "args": ["d"], "state": 5 } ] } ] } ] })";

TEST(PipelineText, EachDataflowPipelineEndsItsCase) {
  auto design = synth::parseDesign(kDataflowPipelines, "d.json");
  const std::vector<std::string> ls = lines(headerOf(*design, "dft", true, 1));
  const int first = find(ls, "//dataflow pipeline 0");
  const int second = find(ls, "//dataflow pipeline 1");
  ASSERT_GE(first, 0);
  ASSERT_GT(second, first);
  EXPECT_EQ(ls[static_cast<std::size_t>(first + 1)], "case stg_1: {");
  EXPECT_EQ(ls[static_cast<std::size_t>(second + 1)], "case stg_3: {");
  // Without the break the first case would run on into the second.
  EXPECT_EQ(ls[static_cast<std::size_t>(second - 2)], "break;");
  EXPECT_EQ(ls[static_cast<std::size_t>(second - 1)], "}");
}

TEST(PipelineText, DataflowOperationFilter) {
  auto design = synth::parseDesign(kDataflowPipelines, "d.json");
  fsmd::Fsmd *f = design->findFunction("dft");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->getDfPipelines().size(), 2u);
  EXPECT_FALSE(fsmd::isDfOnInfinitLoop(f->getDfPipelines()[0]));
  EXPECT_TRUE(fsmd::isDfOnInfinitLoop(f->getDfPipelines()[1]));

  struct Row {
    const char *call;
    int step;
    bool lastState, printed;
  };
  // c: issued in state 1, completes in the last state of a pipeline whose
  // loop ends; d: completes in the last state of an endless one.
  const Row rows[] = {{"c", 2, false, true}, {"c", 1, true, true}, {"d", 2, false, true}, {"d", 1, true, false}};
  for (const Row &r : rows) {
    fsmd::Operation *op = nullptr;
    for (fsmd::Operation *each : f->getOperations())
      if (each->getName() == r.call && each->getStep() == r.step)
        op = each;
    ASSERT_NE(op, nullptr) << r.call << " step " << r.step;
    EXPECT_EQ(fsmd::isCallInDfLastState(op), r.lastState) << r.call << " step " << r.step;
    EXPECT_EQ(fsmd::isFirstStageOpInDfPipeline(op), r.printed) << r.call << " step " << r.step;
  }
  // An operation outside every dataflow pipeline passes, and is in none.
  for (fsmd::Operation *op : f->getOperations())
    if (op->getState() == f->getStates().back()) {
      EXPECT_TRUE(fsmd::isFirstStageOpInDfPipeline(op));
      EXPECT_FALSE(fsmd::isCallInDfLastState(op));
    }
}

} // namespace
