// Queries of the data model beyond the builder's invariants: interface
// access classes, dataflow-pipeline facts, arrays, pipelined functions,
// the write order and the decimal texts.

#include "fsmd/DataModel.h"
#include "synth/Design.h"
#include "synth/DesignBuilder.h"
#include "synth/DesignLoader.h"
#include "synth/TypeTable.h"

#include <gtest/gtest.h>
#include <llvm/Support/Casting.h>

namespace {

// Parses one embedded design and questions the resulting model, then checks number texts and a
// design built without JSON. The fixture tests reach ports and operations by their position in
// this text, counted from 0, so an entry inserted in the middle of a list shifts the indices the
// tests use. States in the text count from 1. In mid the call uses x, and the add uses pv, before
// either is defined, so names must also resolve forwards within a block.
const char *const kDesign = R"({
  "format": "kelq-design", "version": 1,
  "functions": [
    { "name": "stream", "states": 3, "pipelined": true, "ii": 1,
      "ports": [ { "name": "in", "type": "i8", "interface": "fifo" },
                 { "name": "out", "type": "i8", "interface": "fifo", "dir": "out" },
                 { "name": "bus", "type": "i8", "interface": "bus" },
                 { "name": "reg", "type": "i8", "dir": "out", "registered": true },
                 { "name": "buf", "type": "i16", "array": 4, "interface": "memory", "df_pipeline": 1 } ],
      "blocks": [ { "name": "body", "ops": [
        { "name": "v", "op": "ifread", "type": "i8", "args": ["in"], "state": 1 },
        { "name": "w", "op": "ifnbread", "type": "i8", "args": ["in"], "state": 1 },
        { "op": "ifwrite", "args": ["out", "v"], "state": 2 },
        { "op": "ifnbwrite", "args": ["out", "w"], "state": 2 },
        { "name": "b", "op": "ifread", "type": "i8", "args": ["bus"], "state": 2 },
        { "op": "ifwrite", "args": ["reg", "b"], "state": 3 },
        { "name": "tmp", "op": "alloca", "type": "i8", "state": 1 },
        { "name": "arr", "op": "alloca", "type": "i8", "array": 8, "state": 1, "init": [1, 2] },
        { "name": "addr", "op": "getelementptr", "type": "i16", "pointer": true, "args": ["buf", 0, 2], "state": 1 },
        { "op": "store", "args": [{ "int": 5, "type": "i16" }, "addr"], "state": 3 },
        { "op": "store", "args": [{ "int": 7, "type": "i8" }, { "elem": "arr", "index": 3 }], "state": 3 },
        { "op": "ret", "state": 3 } ] } ] },
    { "name": "mid", "states": 2, "dataflow_module": true,
      "ports": [ { "name": "p", "type": "i8" }, { "name": "mb", "type": "i16", "array": 4, "interface": "memory" } ],
      "df_pipelines": [ { "states": [1, 2], "loop": "l" } ],
      "df_channels": [ { "value": "p", "depth": 4 } ],
      "blocks": [ { "name": "l", "ops": [
        { "op": "call", "callee": "stream", "args": ["x", "x", "x", "x", "mb"], "state": 1, "span": 2 },
        { "name": "x", "op": "add", "type": "i8", "args": ["pv", {"int": 1, "type": "i8"}], "state": 1 },
        { "name": "pv", "op": "ifread", "type": "i8", "args": ["p"], "state": 1 },
        { "op": "br", "targets": ["l"], "state": 2 } ] } ] },
    { "name": "lonely", "states": 1, "blocks": [ { "name": "e", "ops": [ { "op": "ret" } ] } ] },
    { "name": "top", "states": 1,
      "ports": [ { "name": "mb", "type": "i16", "array": 4, "interface": "memory" } ],
      "blocks": [ { "name": "e", "ops": [ { "op": "call", "callee": "mid", "args": [3, "mb"] }, { "op": "ret" } ] } ] }
  ] })";

// Each test gets a freshly parsed design. stream and mid are plain pointers obtained from it, so
// they must not be used once design is reset.
class ModelQueriesTest : public ::testing::Test {
protected:
  void SetUp() override {
    design = synth::parseDesign(kDesign, "q.json");
    stream = design->findFunction("stream");
    mid = design->findFunction("mid");
  }
  // The index follows the order of the operations in the design text: in stream, 0 is v, 7 is arr
  // and 10 is the store to an element of arr.
  ssdm::Node *node(fsmd::Fsmd *f, unsigned index) const { return f->getCdfg()->getNodes().at(index); }

  std::unique_ptr<synth::Design> design;
  fsmd::Fsmd *stream = nullptr;
  fsmd::Fsmd *mid = nullptr;
};

TEST_F(ModelQueriesTest, InterfaceAccessClasses) {
  using U = ssdm::CdfgUtil;
  struct Row {
    unsigned node;
    bool fifo, read, nbRead, write, nbWrite, bus, registered;
  };
  // A non-blocking access sets both the general and the nb flag, so row 1 counts as read and as
  // nbRead. The class follows the port, not the opcode alone: rows 0 and 4 are both ifread, yet
  // only the first is a FIFO read, because its port has the fifo interface and the other the bus
  // one.
  const Row rows[] = {
      {0, true, true, false, false, false, false, false},  // ifread in
      {1, true, true, true, false, false, false, false},   // ifnbread in
      {2, true, false, false, true, false, false, false},  // ifwrite out
      {3, true, false, false, true, true, false, false},   // ifnbwrite out
      {4, false, false, false, false, false, true, false}, // ifread bus
      {5, false, false, false, false, false, false, true}, // ifwrite reg
      {6, false, false, false, false, false, false, false} // alloca
  };
  for (const Row &r : rows) {
    ssdm::Node *n = node(stream, r.node);
    SCOPED_TRACE(ssdm::getOpcodeName(n->getOpcode()) + " " + std::to_string(r.node));
    EXPECT_EQ(U::isFifoAccess(n), r.fifo);
    EXPECT_EQ(U::isFifoRead(n), r.read);
    EXPECT_EQ(U::isFifoNbRead(n), r.nbRead);
    EXPECT_EQ(U::isFifoWrite(n), r.write);
    EXPECT_EQ(U::isFifoNbWrite(n), r.nbWrite);
    EXPECT_EQ(U::isBusAccess(n), r.bus);
    EXPECT_EQ(U::isRegisteredInterfaceAccess(n), r.registered);
  }
  EXPECT_TRUE(U::isInterfaceWrite(node(stream, 5)));
  // Operand 0 of an interface access is the intrinsic; the port is operand 1.
  fsmd::Operation *read = stream->getFinalOperation(node(stream, 0));
  EXPECT_EQ(read->getOprd(0), nullptr);
  EXPECT_EQ(read->getOprd(1), stream->getPorts()[0]);
}

TEST_F(ModelQueriesTest, ArraysAllocationsAndAddresses) {
  ssdm::Node *tmp = node(stream, 6);
  ssdm::Node *arr = node(stream, 7);
  ssdm::Node *addr = node(stream, 8);
  EXPECT_TRUE(stream->getFinalOperation(tmp)->isScalarAlloca());
  EXPECT_FALSE(stream->getFinalOperation(arr)->isScalarAlloca());
  EXPECT_TRUE(arr->isArrayAlloca());
  EXPECT_EQ(arr->getArraySize(), 8u);
  std::vector<llvm::APInt> init;
  // The design gives two values for eight elements, and the initializer is expected at the full
  // array size of 8, not at 2.
  ASSERT_TRUE(arr->getArrayInitializer(init));
  EXPECT_EQ(init.size(), 8u);
  EXPECT_TRUE(addr->isGetArrayAddress());
  EXPECT_TRUE(addr->isPointerType());
  EXPECT_TRUE(node(stream, 9)->isArrayStore());
  ssdm::Node *elemStore = node(stream, 10);
  EXPECT_TRUE(elemStore->isArrayStore());
  // Operand 1 of a store is its address. An elem operand becomes a constant that holds the array
  // and the index, with no getelementptr operation between, so the cast has to succeed before
  // those fields are read.
  auto *elem = llvm::dyn_cast<ssdm::Constant>(elemStore->getPred(1)->getSource());
  ASSERT_NE(elem, nullptr);
  EXPECT_EQ(elem->getConstType(), ssdm::Constant::ConstArrayElem);
  EXPECT_EQ(elem->getArrayObj(), arr);
  EXPECT_EQ(elem->getArrayAccessName(), "arr");
  EXPECT_EQ(elem->getArrayAccessIdx(), 3u);
}

TEST_F(ModelQueriesTest, PipelinedFunctionIsOnePipelineOverItsBody) {
  ASSERT_EQ(stream->getPipelines().size(), 1u);
  fsmd::Pipeline *p = stream->getPipelines()[0];
  EXPECT_EQ(p->getNumStates(), 3u);
  // Three states with a new start every 1 state hold three iterations at once. The pipeline covers
  // the whole function, and no exit state is expected after it.
  EXPECT_EQ(p->getNumIterations(), 3u);
  EXPECT_EQ(p->getExitState(), nullptr);
  tamsl::CdfgModel *m = tamsl::SynManager::getManager()->getCdfgModel(stream->getCdfg(), true);
  EXPECT_TRUE(m->isPipelined());
  EXPECT_EQ(m->getPerformanceInfo()->getInitInterval(), 1);
  // The latency is one less than the number of states: 3 states give 2.
  EXPECT_EQ(m->getPerformanceInfo()->getExactSchedLatency(), 2);
}

TEST_F(ModelQueriesTest, DataflowPipelineFacts) {
  EXPECT_TRUE(fsmd::isDfPipelineModule(mid->getCdfg()));
  EXPECT_FALSE(fsmd::isDfPipelineModule(stream->getCdfg()));
  fsmd::StgPort *buf = stream->getPorts()[4];
  EXPECT_TRUE(fsmd::isDfPipelinePort(buf));
  EXPECT_EQ(fsmd::getDfPipelinePortProp(buf), 1);
  EXPECT_FALSE(fsmd::isDfPipelinePort(stream->getPorts()[0]));
  ASSERT_EQ(mid->getDfPipelines().size(), 1u);
  fsmd::DataflowPipeline *dp = mid->getDfPipelines()[0];
  // The pipeline covers states 1 and 2 of the design, and index 1 here is state 2, so the lookup
  // is tried on a state other than the first.
  EXPECT_EQ(mid->getDfPipeline(mid->getStates()[1]), dp);
  ssdm::BasicBlock *loop = dp->getLoop()->getBasicBlock();
  ASSERT_NE(loop->getTerminator(), nullptr);
  EXPECT_EQ(loop->getTerminator()->getBranch(0), loop);
  fsmd::DfChannel *ch = mid->getDfChannel(mid->getPorts()[0]->getSsdmObj());
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(ch->getDepth(), 4u);
  // Node 1 of mid is the add x, which no channel names, so the lookup must give null rather than
  // some default channel.
  EXPECT_EQ(mid->getDfChannel(node(mid, 1)), nullptr);
}

TEST_F(ModelQueriesTest, WriteOrderPutsCalleesFirstAndTopLast) {
  std::vector<std::string> names;
  for (fsmd::Fsmd *f : design->getWriteOrder())
    names.push_back(f->getName());
  // lonely is called by no function, just like top, so the order of callees alone does not place
  // it; it is expected before top because top comes last.
  EXPECT_EQ(names, (std::vector<std::string>{"stream", "mid", "lonely", "top"}));
  EXPECT_EQ(design->getTop()->getName(), "top");
}

TEST(DigitTexts, Decimal) {
  EXPECT_EQ(ssdm::Digit::itos(-42), "-42");
  EXPECT_EQ(ssdm::Digit::dtos(0.5), "0.5");
  EXPECT_EQ(ssdm::Digit::dtos(1.0), "1");
  EXPECT_EQ(ssdm::Digit::dtos(-2.25), "-2.25");
  // 0.1 has no exact binary form, so this asks for enough digits to read back the same double, not
  // for a particular text.
  EXPECT_EQ(std::stod(ssdm::Digit::dtos(0.1)), 0.1);
}

TEST(ProgrammaticBuild, SpecsWithoutPlacesAreNamedByNames) {
  synth::DesignBuilder b("p");
  synth::FunctionSpec f;
  f.name = "f";
  synth::BlockSpec block;
  block.name = "e";
  synth::OpSpec op;
  op.name = "x";
  op.opcode = ssdm::opc::Add;
  op.type = b.types().getInt(8);
  // Only operand 0 is wrong; the second is an i8 constant that matches the type of the add, so the
  // refusal has one cause.
  op.operands = {synth::ValueRef::named("ghost"), synth::ValueRef::integer(1, b.types().getInt(8))};
  block.ops.push_back(op);
  f.blocks.push_back(block);
  // This stands outside the try, so adding the function must not throw: the unknown name is
  // expected to surface in build().
  b.addFunction(f);
  try {
    b.build();
    FAIL() << "accepted an unknown operand";
  } catch (const synth::DesignError &e) {
    EXPECT_STREQ(e.what(), "function 'f' op 'x' operand 0: no value named 'ghost'");
  }
  EXPECT_THROW(b.build(), synth::DesignError); // spent
}

} // namespace
