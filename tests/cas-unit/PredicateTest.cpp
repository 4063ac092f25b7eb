// Port, value and operation predicates, initializer texts and the names
// that depend on a function.
#include "DesignFixture.h"

#include "fsmd/CasAnalysis.h"
#include "fsmd/CasNames.h"
#include "fsmd/DesignInfo.h"

#include <gtest/gtest.h>

namespace {

using castest::call;
using castest::function;
using castest::op;
using castest::port;
using castest::ref;

// Checks the questions a generator asks about ports, operations and functions, and the texts it
// derives from them. Each test describes small functions as specs, has DesignMaker build them into
// one design, then looks up functions, ports and operations by name and queries them. Specs must
// be complete before they are added, and everything must be added before build. The returned
// design owns what the raw pointers refer to, so it stays in scope until the last check. Most
// expectations sit in tables with one row for each port or function.
synth::PortSpec pointerPort(std::string name, ssdm::Type *type, int direction, int ifType = 0) {
  synth::PortSpec p = port(std::move(name), type, direction, ifType);
  p.pointer = true;
  return p;
}

// Builds a port with direction 0, interface type 1 and the given element count. Leaving init empty
// means no initializer at all, not a list of zeros.
synth::PortSpec arrayPort(std::string name, ssdm::Type *type, unsigned size, std::vector<synth::Number> init = {}) {
  synth::PortSpec p = port(std::move(name), type, 0, 1);
  p.arraySize = size;
  p.init = std::move(init);
  return p;
}

TEST(PortPredicateTest, PointerMemoryAndDirection) {
  castest::DesignMaker m;
  synth::PortSpec g = port("gs", m.i(8));
  // This static port is the one row where isGlobalOrStaticPort holds. isGlobal is false for it as
  // for the others, so the two predicates are not interchangeable.
  g.isStatic = true;
  m.add(function("f", 1, {castest::ret(1)},
                 {port("in", m.i(8)), port("out", m.i(8), 1), port("io", m.i(8), 2), pointerPort("pin", m.i(8), 0),
                  pointerPort("pout", m.i(8), 1), pointerPort("pio", m.i(8), 2), pointerPort("pfifo", m.i(8), 1, 3),
                  arrayPort("mem", m.i(8), 16), g}));
  auto d = m.build();
  fsmd::Fsmd *f = castest::fn(*d, "f");

  // The columns overlap on purpose: "pout" is both an output pointer and output-only, while "pio"
  // is a pointer but not output-only because it is also read.
  struct Row {
    const char *name;
    bool pointer, inOutPointer, outPointer, outputOnly, memory, globalOrStatic;
  } rows[] = {
      {"in", false, false, false, false, false, false},
      {"out", false, false, false, true, false, false},
      {"io", false, false, false, false, false, false},
      {"pin", true, false, false, false, false, false},
      {"pout", true, false, true, true, false, false},
      {"pio", true, true, false, false, false, false},
      // A pointer through a FIFO is a FIFO, not a pointer port.
      {"pfifo", false, false, false, true, false, false},
      {"mem", false, false, false, false, true, false},
      {"gs", false, false, false, false, false, true},
  };
  for (const Row &r : rows) {
    fsmd::StgPort *p = castest::portOf(f, r.name);
    // Some predicates accept both the StgPort and the ssdm::Port beneath it. Both forms must give
    // the same answer for the same port.
    ssdm::Port *ir = p->getPort();
    EXPECT_EQ(fsmd::isPointerPort(p), r.pointer) << r.name;
    EXPECT_EQ(fsmd::isPointerPort(ir), r.pointer) << r.name;
    EXPECT_EQ(fsmd::isInOutPointerPort(ir), r.inOutPointer) << r.name;
    EXPECT_EQ(fsmd::isOutPointerPort(ir), r.outPointer) << r.name;
    EXPECT_EQ(fsmd::isOutputOnlyPort(p), r.outputOnly) << r.name;
    EXPECT_EQ(fsmd::isMemoryPort(p), r.memory) << r.name;
    EXPECT_EQ(fsmd::isMemoryPort(ir), r.memory) << r.name;
    EXPECT_EQ(fsmd::isGlobalOrStaticPort(p), r.globalOrStatic) << r.name;
    EXPECT_FALSE(fsmd::isGlobal(p)) << r.name;
  }
  // The flag drops the star from a pointer type. An array port has no star even without the flag.
  // The blanks are part of the expected text.
  EXPECT_EQ(fsmd::GenerateTypeString(castest::portOf(f, "pio")->getSsdmObj(), false), "sc_uint<8>  * ");
  EXPECT_EQ(fsmd::GenerateTypeString(castest::portOf(f, "pio")->getSsdmObj(), true), "sc_uint<8>  ");
  EXPECT_EQ(fsmd::GenerateTypeString(castest::portOf(f, "mem")->getSsdmObj(), false), "sc_uint<8>  ");
}

TEST(InitializerTest, TextByTypeAndShape) {
  castest::DesignMaker m;
  using synth::Number;
  synth::PortSpec i = port("i", m.i(32));
  i.init = {Number::of(-5)};
  synth::PortSpec wide = port("wide", m.i(100));
  // The value needs more than 64 bits, so it is given as decimal text.
  wide.init = {Number::ofText("-633825300114114700748351602688")};
  synth::PortSpec fl = port("fl", m.types().getFloat());
  // 0.5 and -2.25 are exact in binary, so their printed text does not depend on rounding.
  fl.init = {Number::ofReal(0.5)};
  synth::PortSpec db = port("db", m.types().getDouble());
  db.init = {Number::ofReal(-2.25)};
  m.add(function("f", 1, {castest::ret(1)},
                 {port("none", m.i(8)), i, wide, fl, db,
                  arrayPort("arr", m.i(8), 3, {Number::of(1), Number::of(-2), Number::of(3)}),
                  arrayPort("empty", m.i(8), 3)}));
  auto d = m.build();
  fsmd::Fsmd *f = castest::fn(*d, "f");
  struct {
    const char *name;
    const char *expected;
  } cases[] = {
      {"none", ""},
      {"i", "-5"},
      // -2^99 at 100 bits holds the bits of 2^99; no C++ literal is that wide.
      {"wide", "sc_dt::sc_biguint<100>(\"633825300114114700748351602688\")"},
      {"fl", "0.5"},
      {"db", "-2.25"},
      {"arr", "{1, -2, 3}"},
      {"empty", ""},
  };
  // Narrow values keep their sign, so the 8-bit -2 in "arr" prints as -2 and not as 254. Without
  // an initializer the text is empty, for the scalar "none" as well as for the array "empty".
  for (const auto &c : cases)
    EXPECT_EQ(fsmd::GetInitializer(castest::portOf(f, c.name)), c.expected) << c.name;
}

TEST(FunctionNamesTest, ReturnValuesAndSignals) {
  castest::DesignMaker m;
  // Two 16-bit members make 32 bits, which is where the width in "sc_lv<32> " comes from.
  ssdm::Type *pair = m.types().getStruct({m.i(16), m.i(16)});
  m.add(function("none", 1, {castest::ret(1)}));
  m.add(function("one", 1,
                 {op("r", ssdm::opc::Add, m.i(32), {synth::ValueRef::integer(1), synth::ValueRef::integer(2)}),
                  castest::ret(1, {ref("r")})},
                 {}, m.i(32)));
  m.add(function("ns::two", 1, {castest::ret(1)}, {}, pair));
  // top calls all three functions, covering a call without a result, one with a plain integer
  // result and one with a structure.
  m.add(function("top", 1,
                 {call("", "none", nullptr), call("x", "one", m.i(32)), call("y", "ns::two", pair), castest::ret(1)}));
  auto d = m.build();
  fsmd::Fsmd *none = castest::fn(*d, "none");
  fsmd::Fsmd *one = castest::fn(*d, "one");
  fsmd::Fsmd *two = castest::fn(*d, "ns::two");
  fsmd::Fsmd *top = castest::fn(*d, "top");

  EXPECT_FALSE(fsmd::hasReturnValue(none));
  EXPECT_EQ(fsmd::GetNumReturnValue(none), 0u);
  EXPECT_TRUE(fsmd::hasReturnValue(one));
  EXPECT_FALSE(fsmd::isStructureRet(one));
  EXPECT_EQ(fsmd::GetNumReturnValue(one), 1u);
  EXPECT_EQ(fsmd::getReturnTypeName(one), "sc_uint<32>  ");
  EXPECT_TRUE(fsmd::isStructureRet(two));
  // A structure counts by its members, so two 16-bit fields are two return values although the
  // return type is a single 32-bit vector.
  EXPECT_EQ(fsmd::GetNumReturnValue(two), 2u);
  EXPECT_EQ(fsmd::getReturnTypeName(two), "sc_lv<32> ");
  EXPECT_EQ(fsmd::getReturnType(two), pair);

  EXPECT_EQ(fsmd::GetControlSignalName(top, "go"), "top_go");
  // The function name and the signal name are joined by one underscore. The signal's own leading
  // underscore follows it, giving "one" + "_" + "_cas_start".
  EXPECT_EQ(fsmd::GetControlSignalName(one, fsmd::getStartSignalName()), "one__cas_start");
  // The scope is removed from the function name first, so "ns::two" contributes "two".
  EXPECT_EQ(fsmd::GetControlSignalName(two, "_cas_done"), "two__cas_done");
  // Return signals are numbered like return ports: index 0 has no number and index 1 appends 1.
  // Unlike the port name, the signal name includes the function.
  EXPECT_EQ(fsmd::getReturnSignalName(one, 0), "one_signal");
  EXPECT_EQ(fsmd::getReturnSignalName(two, 1), "two_signal1");
  EXPECT_EQ(fsmd::getReturnPortName(two, 2), "ret_result2");
}

TEST(OperationPredicateTest, DataOperationsAndRealPipelines) {
  castest::DesignMaker m;
  // The last number of an operation is its state. sum, the store and the FIFO depth operation sit
  // in state 1, late in state 3, so a pipeline over states 1 and 2 covers them all except late.
  synth::FunctionSpec flat = function("flat", 3,
                                      {op("sum", ssdm::opc::Add, m.i(8), {ref("a"), ref("a")}, 1),
                                       op("", ssdm::opc::Store, nullptr, {ref("sum"), ref("p")}, 1),
                                       op("depth", ssdm::opc::SpecFifoDepth, m.i(32), {ref("a")}, 1),
                                       op("late", ssdm::opc::Add, m.i(8), {ref("sum"), ref("a")}, 3), castest::ret(3)},
                                      {port("a", m.i(8)), pointerPort("p", m.i(8), 1)});
  flat.pipelines.push_back({{1, 2}, 2, std::nullopt, ""});
  m.add(flat);
  synth::FunctionSpec deep = function(
      "deep", 3, {op("sum", ssdm::opc::Add, m.i(8), {ref("a"), ref("a")}, 1), castest::ret(3)}, {port("a", m.i(8))});
  // Same interval as in flat but one more state, which is enough to make iterations overlap.
  deep.pipelines.push_back({{1, 2, 3}, 2, std::nullopt, ""});
  m.add(deep);
  auto d = m.build();
  fsmd::Fsmd *f = castest::fn(*d, "flat");

  fsmd::Operation *sum = castest::finalOf(f, "sum");
  EXPECT_TRUE(fsmd::isDataOperation(sum));
  // It has a 32-bit result, so having a result type is not enough to count as a data operation.
  EXPECT_FALSE(fsmd::isDataOperation(castest::finalOf(f, "depth"))) << "directive intrinsic";
  // The store has an empty name, so it is found by its opcode rather than looked up by name.
  for (fsmd::Operation *o : f->getOperations()) {
    if (o->getOpcode() == ssdm::opc::Store) {
      EXPECT_FALSE(fsmd::isDataOperation(o)) << "void store";
    }
  }

  // II 2 over 2 states: iterations do not overlap.
  ASSERT_NE(fsmd::getPipelineOfOp(sum), nullptr);
  // With a new start every 2 states, an iteration of 2 states has ended when the next begins. In
  // deep, state 3 of one iteration coincides with state 1 of the next.
  EXPECT_FALSE(fsmd::isInRealPipeline(sum));
  EXPECT_EQ(fsmd::getPipelineOfOp(castest::finalOf(f, "late")), nullptr);
  // An operation without a pipeline must give false here, not fail on the null pipeline.
  EXPECT_FALSE(fsmd::isInRealPipeline(castest::finalOf(f, "late")));
  // II 2 over 3 states: they do.
  EXPECT_TRUE(fsmd::isInRealPipeline(castest::finalOf(castest::fn(*d, "deep"), "sum")));
}

TEST(OperationPredicateTest, MultiDriverOutputPointer) {
  castest::DesignMaker m;
  // q is an output pointer and can drive what is connected to it. r is a plain input and cannot.
  m.add(function("callee", 1, {castest::ret(1)}, {pointerPort("q", m.i(8), 1), port("r", m.i(8))}));
  m.add(function("stored", 1,
                 {op("", ssdm::opc::Store, nullptr, {ref("a"), ref("p")}),
                  call("", "callee", nullptr, {ref("p"), ref("a")}), castest::ret(1)},
                 {port("a", m.i(8)), pointerPort("p", m.i(8), 1), pointerPort("in", m.i(8), 0)}));
  auto d = m.build();
  fsmd::Fsmd *f = castest::fn(*d, "stored");
  fsmd::Fsmd *callee = castest::fn(*d, "callee");
  fsmd::StgPort *p = castest::portOf(f, "p");
  fsmd::StgPort *a = castest::portOf(f, "a");
  fsmd::StgPort *q = castest::portOf(callee, "q");
  fsmd::StgPort *r = castest::portOf(callee, "r");

  bool hasStore = false;
  // Each pair holds the callee port first and the caller's value second. The store to p and the
  // output q make two drivers, hence true. The pair {r, a} does not concern p.
  EXPECT_TRUE(fsmd::isMultiDriverOutputPtrPort(p, hasStore, {{q, p}, {r, a}}));
  EXPECT_TRUE(hasStore);

  // Driven by the store alone.
  hasStore = false;
  // r merely reads p, which leaves the store as the single driver. The result is false while
  // hasStore still becomes true, so the two answers must be read separately.
  EXPECT_FALSE(fsmd::isMultiDriverOutputPtrPort(p, hasStore, {{r, p}}));
  EXPECT_TRUE(hasStore) << "an input callee port does not drive";

  // An input pointer is never a multi-driver output; hasStore is left alone.
  hasStore = true;
  EXPECT_FALSE(fsmd::isMultiDriverOutputPtrPort(castest::portOf(f, "in"), hasStore, {{q, p}}));
  EXPECT_TRUE(hasStore);
  bool untouched = false;
  // a is not a pointer, so it is rejected even though it is paired with an output port of the
  // callee.
  EXPECT_FALSE(fsmd::isMultiDriverOutputPtrPort(a, untouched, {{q, a}}));
  EXPECT_FALSE(untouched);
}

TEST(FunctionClassTest, PipelinedCombinationalAndZeroLatency) {
  castest::DesignMaker m;
  // Puts the return in the last state, so each function spans the states it declares.
  auto simple = [&](const char *name, unsigned states) {
    return function(name, states, {castest::ret(states)}, {port("a", m.i(8))});
  };
  // No latency is set here: the combinational flag alone is enough for isCombinationalOrZeroLat.
  synth::FunctionSpec comb = simple("comb", 1);
  comb.combinational = true;
  synth::FunctionSpec zero = simple("zero", 1);
  // Zero latency without pipelining counts as zero-latency, but not for
  // isZeroLatencyNonTopPipelinedCdfg, which needs both.
  zero.latency = 0;
  synth::FunctionSpec seq = simple("seq", 3);
  seq.latency = 2;
  synth::FunctionSpec pipeZero = simple("pipeZero", 1);
  pipeZero.pipelined = true;
  pipeZero.latency = 0;
  synth::FunctionSpec pipe = simple("pipe", 2);
  pipe.pipelined = true;
  pipe.latency = 1;
  // Sets every flag that could make a function count as combinational or zero-latency, so the
  // false answers in its row come from its being the pipelined top.
  synth::FunctionSpec top = simple("top", 1);
  top.pipelined = true;
  top.combinational = true;
  top.latency = 0;
  for (auto *f : {&comb, &zero, &seq, &pipeZero, &pipe, &top})
    m.add(*f);
  // Being the top is a property of the design, not of the spec, and has to be set before build.
  m.top("top");
  auto d = m.build();

  struct Row {
    const char *name;
    bool pipelined, zeroLatNonTopPipe, combOrZero;
  } rows[] = {
      {"comb", false, false, true},
      {"zero", false, false, true},
      {"seq", false, false, false},
      {"pipeZero", true, true, true},
      {"pipe", true, false, false},
      // A pipelined top is never treated as combinational or zero-latency.
      {"top", true, false, false},
  };
  for (const Row &r : rows) {
    fsmd::Fsmd *f = castest::fn(*d, r.name);
    EXPECT_EQ(fsmd::isPipelinedFunction(f), r.pipelined) << r.name;
    EXPECT_EQ(fsmd::isPipelinedCdfg(f->getCdfg()), r.pipelined) << r.name;
    EXPECT_EQ(fsmd::isZeroLatencyNonTopPipelinedCdfg(f->getCdfg()), r.zeroLatNonTopPipe) << r.name;
    EXPECT_EQ(fsmd::isCombinationalOrZeroLat(f->getCdfg()), r.combOrZero) << r.name;
  }
}

} // namespace

namespace {

TEST(DataflowPredicateTest, ConstantSourcesAndDataflowChannels) {
  castest::DesignMaker m;
  // k adds the literal 3 to a in state 1, and w adds a to k in state 2. Their operands give four
  // flows: a and 3 into k, k and a into w.
  synth::FunctionSpec f = function("f", 2,
                                   {op("k", ssdm::opc::Add, m.i(8), {ref("a"), synth::ValueRef::integer(3, m.i(8))}, 1),
                                    op("w", ssdm::opc::Add, m.i(8), {ref("k"), ref("a")}, 2), castest::ret(2)},
                                   {port("a", m.i(8))});
  f.dfChannels.push_back({"k", 4, ""});
  m.add(f);
  auto d = m.build();
  fsmd::Fsmd *fn = castest::fn(*d, "f");
  fsmd::Operation *k = castest::finalOf(fn, "k");

  unsigned constants = 0, others = 0;
  for (fsmd::Dataflow *df : fn->getDataflows()) {
    if (isConstant(df))
      ++constants;
    else
      ++others;
  }
  EXPECT_EQ(constants, 1u) << "only the literal 3 flows from a constant";
  // A lower bound, since the list may hold flows beyond the three non-constant operands.
  EXPECT_GE(others, 3u);
  // nullptr gives the template nothing to deduce a type from, so it is named explicitly. A null
  // flow is not a constant.
  EXPECT_FALSE(isConstant<fsmd::Dataflow *>(nullptr));

  EXPECT_TRUE(fsmd::isDfChannel(k));
  // Just the value named in the channel list is a channel. w reads k and a feeds it, yet neither
  // becomes one through that connection.
  EXPECT_FALSE(fsmd::isDfChannel(castest::finalOf(fn, "w")));
  EXPECT_FALSE(fsmd::isDfChannel(castest::portOf(fn, "a")));
}

} // namespace
