// Function analysis: the shapes it enters in the attribute tables and the
// maps it leaves for the printers.
#include "CasWriterInspector.h"
#include "DesignFixture.h"

#include "fsmd/DesignInfo.h"

#include <gtest/gtest.h>

namespace {

using castest::call;
using castest::function;
using castest::op;
using castest::port;
using castest::ref;
using fsmd::CasWriterInspector;
using fsmd::DesignInfo;
using synth::ValueRef;

// Both fields are compared even when the first differs, since EXPECT_EQ does not end the test;
// what tells the failing value in the log.
void expectAttr(fsmd::StgValue *v, int depth, int pipeIteration, const char *what) {
  const fsmd::OperationAttribute a = DesignInfo::getAttribute(v);
  EXPECT_EQ(a.depth, depth) << what;
  EXPECT_EQ(a.pipeIteration, pipeIteration) << what;
}

// Scans the keys of the local table instead of asking getAttribute, so it tests whether v was
// entered at all, whatever its attribute holds. Entries of the global table are not seen.
bool hasEntry(fsmd::StgValue *v) {
  for (auto it = DesignInfo::local_begin(); it != DesignInfo::local_end(); ++it)
    if (it->first == v)
      return true;
  return false;
}

// A body of 5 states: a 3-state multiply, a 1-state add and their sum.
synth::FunctionSpec shapes(castest::DesignMaker &m, const char *name) {
  // The multiply m takes states 1 to 3 and s only state 2, so u in state 4 can read both. The
  // return sits in state 5, which leaves it outside when a pipeline covers states 1 to 4.
  return function(name, 5,
                  {op("m", ssdm::opc::Mul, m.i(32), {ref("a"), ref("a")}, 1, 3),
                   op("s", ssdm::opc::Add, m.i(32), {ref("a"), ValueRef::integer(1)}, 2),
                   op("u", ssdm::opc::Add, m.i(32), {ref("m"), ref("s")}, 4), castest::ret(5, {ref("u")})},
                  {port("a", m.i(32))}, m.i(32));
}

TEST(AnalysisTest, ShapesInAndOutsidePipelines) {
  castest::DesignMaker m;
  synth::FunctionSpec piped = shapes(m, "piped");
  piped.pipelines.push_back({{1, 2, 3, 4}, 1, std::nullopt, ""}); // 4 overlapping iterations
  m.add(piped);
  m.add(shapes(m, "flat"));
  auto d = m.build();

  fsmd::Fsmd *p = castest::fn(*d, "piped");
  ASSERT_EQ(p->getPipelines().size(), 1u);
  // This count is the pipeIteration expected of m and s below. ASSERT_EQ stops the test here if
  // the design gives another number, before the attribute checks fail for that reason.
  ASSERT_EQ(p->getPipelines()[0]->getNumIterations(), 4u);
  castest::WriterRun pr(p);
  CasWriterInspector::analyze(pr.writer);
  expectAttr(castest::finalOf(p, "m"), 3, 4, "3-state value completing in the pipeline");
  // A value that lives in one state has depth -1, not 1, while its iteration count is still
  // entered.
  expectAttr(castest::finalOf(p, "s"), -1, 4, "1-state value in the pipeline");
  // The issuing copies of a multi-state value have no entry of their own.
  EXPECT_FALSE(hasEntry(castest::opsOf(p, "m").front()));

  fsmd::Fsmd *f = castest::fn(*d, "flat");
  // The checks on piped have to come before this line: all writers share one local table, and
  // making this one empties it, as the last hasEntry check below confirms.
  castest::WriterRun fr(f);
  CasWriterInspector::analyze(fr.writer);
  expectAttr(castest::finalOf(f, "m"), 3, 0, "3-state value");
  expectAttr(castest::finalOf(f, "s"), -1, 0, "1-state value");
  EXPECT_FALSE(hasEntry(castest::finalOf(castest::fn(*d, "piped"), "m")))
      << "a new writer starts with an empty local table";

  // Each state's operations, ascending by id.
  for (const auto &[state, ops] : CasWriterInspector::stateOps(fr.writer)) {
    EXPECT_EQ(ops.size(), state->getOperations().size());
    // Starting at 1 compares neighbours and skips states of no or one operation. The strict
    // comparison also rules out an operation listed twice.
    for (std::size_t k = 1; k < ops.size(); ++k)
      EXPECT_LT(ops[k - 1]->getId(), ops[k]->getId());
  }
  EXPECT_EQ(CasWriterInspector::stateOps(fr.writer).size(), f->getStates().size());
}

TEST(AnalysisTest, CallsAndTheirShapes) {
  castest::DesignMaker m;
  // A struct of two fields makes "two" a callee with two return values; lo and hi read them back
  // one field each.
  ssdm::Type *pair = m.types().getStruct({m.i(16), m.i(16)});
  m.add(function("none", 1, {castest::ret(1)}, {port("a", m.i(8))}));
  m.add(function("one", 2, {castest::ret(2, {ValueRef::integer(7)})}, {port("a", m.i(8))}, m.i(32)));
  m.add(function("two", 1, {castest::ret(1)}, {port("a", m.i(8))}, pair));
  synth::OpSpec lo = op("lo", ssdm::opc::ExtractValue, m.i(16), {ref("y")}, 4);
  synth::OpSpec hi = op("hi", ssdm::opc::ExtractValue, m.i(16), {ref("y")}, 4);
  hi.fieldIndex = 1;
  m.add(function("top", 4,
                 {call("", "none", nullptr, {ref("a")}, 1), call("x", "one", m.i(32), {ref("a")}, 1, 3),
                  call("y", "two", pair, {ref("a")}, 2), lo, hi,
                  op("z", ssdm::opc::Add, m.i(32), {ref("x"), ValueRef::integer(1)}, 4), castest::ret(4)},
                 {port("a", m.i(8))}));
  auto d = m.build();
  fsmd::Fsmd *top = castest::fn(*d, "top");
  castest::WriterRun run(top, true);
  CasWriterInspector::analyze(run.writer);

  // The void call has no name, so it is looked up by the empty one. Other unnamed operations may
  // come along, hence the opcode test.
  for (fsmd::Operation *o : castest::opsOf(top, "")) {
    if (o->getOpcode() == ssdm::opc::Call) {
      EXPECT_FALSE(hasEntry(o)) << "a void call gets no shape";
    }
  }
  // The depth comes from the call in top, which spans states 1 to 3, and not from the callee,
  // which has 2 states of its own.
  expectAttr(castest::finalOf(top, "x"), 3, 0, "3-state call of one return value");
  // Two return values: entered as a variable, never given a shape.
  EXPECT_TRUE(hasEntry(castest::finalOf(top, "y")));
  expectAttr(castest::finalOf(top, "y"), -1, -1, "call of two return values");

  const auto &callees = CasWriterInspector::callees(run.writer);
  EXPECT_EQ(callees.size(), 3u);
  std::vector<std::string> names;
  for (fsmd::Fsmd *c : callees)
    names.push_back(c->getName());
  // Comparing whole vectors checks the order too: callees come as top calls them.
  EXPECT_EQ(names, (std::vector<std::string>{"none", "one", "two"}));
}

// The two calls pass the same ports swapped, g(x1, x2) in state 1 and g(x2, x1) in state 2, so the
// binding shows which call was kept. The result a to x2 and b to x1 is that of state 2.
TEST(AnalysisTest, RepeatedCalleeBindsOnceAndTheLaterCallWins) {
  castest::DesignMaker m;
  m.add(function("g", 1, {castest::ret(1)}, {port("a", m.i(8)), port("b", m.i(8))}));
  m.add(function("top", 2,
                 {call("", "g", nullptr, {ref("x1"), ref("x2")}, 1), call("", "g", nullptr, {ref("x2"), ref("x1")}, 2),
                  castest::ret(2)},
                 {port("x1", m.i(8)), port("x2", m.i(8))}));
  auto d = m.build();
  fsmd::Fsmd *top = castest::fn(*d, "top");
  fsmd::Fsmd *g = castest::fn(*d, "g");
  castest::WriterRun run(top, true);
  // A full write is needed here, as the test also reads the header text; analyze alone is enough
  // for tests that look at the maps only.
  run.writer.write();

  EXPECT_EQ(CasWriterInspector::callees(run.writer).size(), 1u);
  const auto &binding = CasWriterInspector::portBinding(run.writer);
  ASSERT_EQ(binding.size(), 2u);
  EXPECT_EQ(binding.at(castest::portOf(g, "a")), castest::portOf(top, "x2"));
  EXPECT_EQ(binding.at(castest::portOf(g, "b")), castest::portOf(top, "x1"));

  const std::string text = run.header.str();
  std::size_t includes = 0, instances = 0;
  for (const std::string &line : castest::linesOf(text)) {
    // Each comparison adds 0 or 1, so the sums count exact matches of a whole line, indentation
    // and the double blank before the instance name included.
    includes += line == "#include \"g.cas.h\"";
    instances += line == "    Vuro_Sim_g  g;";
  }
  EXPECT_EQ(includes, 1u);
  EXPECT_EQ(instances, 1u);
}

// The flag starts true and one port that is not a pure output clears it, as io does in mixed. A
// function without ports therefore keeps it true.
TEST(AnalysisTest, OutputOnlyPorts) {
  castest::DesignMaker m;
  m.add(function("noPorts", 1, {castest::ret(1)}));
  m.add(function("outs", 1, {castest::ret(1)}, {port("o1", m.i(8), 1), port("o2", m.i(8), 1)}));
  m.add(function("mixed", 1, {castest::ret(1)}, {port("o", m.i(8), 1), port("io", m.i(8), 2)}));
  auto d = m.build();
  struct {
    const char *name;
    bool expected;
  } cases[] = {{"noPorts", true}, {"outs", true}, {"mixed", false}};
  for (const auto &c : cases) {
    castest::WriterRun run(castest::fn(*d, c.name));
    EXPECT_TRUE(CasWriterInspector::allPortsOutputOnly(run.writer)) << "constructor value";
    CasWriterInspector::analyze(run.writer);
    EXPECT_EQ(CasWriterInspector::allPortsOutputOnly(run.writer), c.expected) << c.name;
  }
}

} // namespace

namespace {

// A loop over states 2 to 7 whose phi i lives in state phiState, takes its
// loop-carried value from next (made in nextState) and is read in
// useStates; the loop's pipeline covers pipeStates. With an exit state the
// loop leaves from there for state 7, and its last state goes back to 2.
std::unique_ptr<synth::Design> loopDesign(unsigned phiState, std::vector<unsigned> useStates,
                                          std::vector<unsigned> pipeStates,
                                          std::optional<unsigned> exitState = std::nullopt, unsigned nextState = 7) {
  castest::DesignMaker m;
  synth::FunctionSpec f;
  f.name = "loop";
  f.numStates = 7;
  f.ports = {port("a", m.i(32))};
  synth::OpSpec enter = op("", ssdm::opc::Br, nullptr, {}, 1);
  enter.targets = {"body"};
  synth::OpSpec phi = op("i", ssdm::opc::PHI, m.i(32), {ValueRef::integer(0), ref("next")}, phiState);
  // Incoming blocks pair with the phi's operands by position: 0 arrives from entry, next from
  // body.
  phi.incomingBlocks = {"entry", "body"};
  std::vector<synth::OpSpec> body = {phi, op("next", ssdm::opc::Add, m.i(32), {ref("a"), ref("a")}, nextState)};
  for (std::size_t k = 0; k < useStates.size(); ++k)
    body.push_back(op("use" + std::to_string(k), ssdm::opc::Add, m.i(32), {ref("i"), ref("a")}, useStates[k]));
  synth::OpSpec back = op("", ssdm::opc::Br, nullptr, {}, 7);
  back.targets = {"done"};
  body.push_back(back);
  f.blocks = {{"entry", {enter}, ""}, {"body", body, ""}, {"done", {castest::ret(7)}, ""}};
  f.pipelines.push_back({pipeStates, 1, exitState, ""});
  if (exitState) {
    std::vector<synth::TransitionSpec> edges;
    // The states in pipeStates must be ascending and not empty, since back() is taken as the last
    // one. For {2, 3, 4, 5, 6} with exit state 2 the edges are 1 to 2 and so on up to 5 to 6, then
    // 6 to 2 and 2 to 7.
    for (unsigned s = 1; s < pipeStates.back(); ++s)
      edges.push_back({s, s + 1, synth::PredicateSpec::alwaysTrue(), ""});
    edges.push_back({pipeStates.back(), 2, synth::PredicateSpec::alwaysTrue(), ""});
    edges.push_back({*exitState, 7, synth::PredicateSpec::alwaysTrue(), ""});
    f.transitions = edges;
  }
  m.add(f);
  return m.build();
}

// Returns null when the analysis left no entry for the phi. Each call analyzes with a new writer,
// which is gone on return, so callers keep the design alive while they use the state.
fsmd::State *firstUse(const synth::Design &d) {
  fsmd::Fsmd *f = castest::fn(d, "loop");
  castest::WriterRun run(f);
  CasWriterInspector::analyze(run.writer);
  const auto &map = CasWriterInspector::phiFirstUseState(run.writer);
  auto it = map.find(castest::finalOf(f, "i"));
  return it == map.end() ? nullptr : it->second;
}

} // namespace

// The use in state 4 lies before the phi's own state 5 and must be passed over; taking the
// smallest depth alone would give stg_4.
TEST(PhiAnalysisTest, FirstUseIsTheShallowestUseNotAboveThePhi) {
  // Phi at depth 3 (state 5), uses at depths 2 and 5 (states 4 and 7).
  auto d = loopDesign(5, {4, 7}, {2, 3, 4, 5, 6, 7});
  fsmd::State *use = firstUse(*d);
  ASSERT_NE(use, nullptr);
  EXPECT_EQ(use->getStateName(), "stg_7");
}

TEST(PhiAnalysisTest, UsesOutsideThePipelineMeanItsExit) {
  // Pipeline over states 2 to 6; state 6 leaves it for state 7.
  auto d = loopDesign(3, {7}, {2, 3, 4, 5, 6});
  fsmd::State *use = firstUse(*d);
  ASSERT_NE(use, nullptr);
  EXPECT_EQ(use->getStateName(), "stg_6");

  // Unless the exit is the pipeline's first state: then nothing is known.
  auto first = loopDesign(3, {7}, {2, 3, 4, 5, 6}, 2);
  // The use in state 7 is the same as above; only the exit moved from state 6 to state 2, where
  // the pipeline begins.
  EXPECT_EQ(firstUse(*first), nullptr);
}

// Both designs have phi and use in state 3 and differ only in where next is made: state 3 in the
// first, the default state 7 in the second.
TEST(PhiAnalysisTest, OwnStateFedFromTheSameStateIsNoFirstUse) {
  // The phi's only later use is in its own state, where next feeds it.
  auto d = loopDesign(3, {3}, {2, 3, 4, 5, 6, 7}, std::nullopt, 3);
  EXPECT_EQ(firstUse(*d), nullptr);
  // Fed from another state, the own state is the first use.
  auto other = loopDesign(3, {3}, {2, 3, 4, 5, 6, 7});
  ASSERT_NE(firstUse(*other), nullptr);
  EXPECT_EQ(firstUse(*other)->getStateName(), "stg_3");
}

TEST(PhiAnalysisTest, ControlsMapToThePhisTheySelect) {
  auto d = loopDesign(5, {7}, {2, 3, 4, 5, 6, 7});
  fsmd::Fsmd *f = castest::fn(*d, "loop");
  castest::WriterRun run(f);
  CasWriterInspector::analyze(run.writer);
  const auto &map = CasWriterInspector::controlToPhis(run.writer);
  fsmd::Operation *phi = castest::finalOf(f, "i");
  ASSERT_EQ(map.size(), 2u) << "the entry branch and the loop's own branch";
  for (const auto &[control, phis] : map) {
    // Both branches have step 1 although they were placed in states 1 and 7, so a step is not a
    // state number.
    EXPECT_EQ(control->getStep(), 1);
    EXPECT_EQ(control->getOpcode(), ssdm::opc::Br);
    ASSERT_EQ(phis.size(), 1u);
    EXPECT_EQ(phis[0], phi);
  }
}
