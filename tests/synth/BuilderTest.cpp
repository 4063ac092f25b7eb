// Invariants the design builder derives from a design file.

#include "fsmd/DataModel.h"
#include "synth/Design.h"
#include "synth/DesignLoader.h"

#include <gtest/gtest.h>
#include <llvm/IR/Function.h>
#include <llvm/IR/GlobalVariable.h>
#include <llvm/Support/Casting.h>

#include <set>

namespace {

using fsmd::Operation;

// A loop pipelined with II 2 over states 2 to 6, a three-state multiply, a
// phi with a back edge, a global shared by two functions, a callee.
const char *const kDesign = R"({
  "format": "kelq-design", "version": 1, "name": "t",
  "globals": [ { "name": "g", "type": "i8", "array": 3, "const": true, "init": [1, -2] } ],
  "functions": [
    { "name": "leaf", "return": "i8", "states": 1, "latency": 0, "combinational": true,
      "ports": [ { "name": "g", "global": true }, { "name": "i", "type": "i2" } ],
      "blocks": [ { "name": "e", "ops": [ { "op": "ret", "args": [ { "elem": "g", "index": 1 } ] } ] } ] },
    { "name": "top", "return": "i32", "states": 7,
      "ports": [ { "name": "a", "type": "i32" }, { "name": "g", "global": true },
                 { "name": "o", "type": "i32", "pointer": true, "dir": "out" } ],
      "transitions": [ {"from": 1, "to": 2}, {"from": 2, "to": 3}, {"from": 3, "to": 4}, {"from": 4, "to": 5},
                       {"from": 5, "to": 6}, {"from": 6, "to": 2, "pred": [["!done"]]},
                       {"from": 4, "to": 7, "pred": [["done"]]} ],
      "pipelines": [ { "states": [2, 3, 4, 5, 6], "ii": 2 } ],
      "blocks": [
        { "name": "entry", "ops": [
          { "name": "k", "op": "call", "callee": "leaf", "type": "i8", "args": ["g", {"int": 1, "type": "i2"}], "state": 1 },
          { "op": "br", "targets": ["loop"], "state": 1 } ] },
        { "name": "loop", "ops": [
          { "name": "acc", "op": "phi", "type": "i32", "args": [0, "next"], "incoming": ["entry", "loop"], "state": 2 },
          { "name": "av", "op": "ifread", "type": "i32", "args": ["a"], "state": 2 },
          { "name": "prod", "op": "mul", "type": "i32", "args": ["acc", "av"], "state": 2, "span": 3 },
          { "name": "next", "op": "add", "type": "i32", "args": ["prod", 1], "state": 4 },
          { "name": "done", "op": "icmp", "cmp": "sgt", "type": "i1", "args": ["next", 100], "state": 4 },
          { "op": "br", "args": ["done"], "targets": ["exit", "loop"], "state": 4 } ] },
        { "name": "exit", "ops": [
          { "op": "store", "args": ["next", "o"], "state": 7, "pred": [["done", {"node": "k", "value": 3, "inv": true}]] },
          { "op": "ret", "args": ["next"], "state": 7 } ] } ] }
  ] })";

// The framework builds a new fixture object for each test, so each one gets its own freshly parsed
// design and may destroy it without touching the others.
class BuilderTest : public ::testing::Test {
protected:
  void SetUp() override {
    design = synth::parseDesign(kDesign, "t.json");
    top = design->findFunction("top");
    leaf = design->findFunction("leaf");
    // A fatal failure in SetUp keeps the test body from running, so the tests use both pointers
    // without checking them again.
    ASSERT_TRUE(top && leaf);
  }

  // Scans the nodes in order and returns the first with this name, or null. Most tests pass the
  // result straight on, so renaming an operation in kDesign means renaming its lookups too.
  ssdm::Node *node(fsmd::Fsmd *f, const std::string &name) const {
    for (ssdm::Node *n : f->getCdfg()->getNodes())
      if (n->getName() == name)
        return n;
    return nullptr;
  }

  // The two plain pointers below come from this design, so nothing may use them after it is reset.
  std::unique_ptr<synth::Design> design;
  fsmd::Fsmd *top = nullptr;
  fsmd::Fsmd *leaf = nullptr;
};

// prod is issued in state 2 with span 3, so it has copies in states 2, 3 and 4 with steps 3, 2 and
// 1.
TEST_F(BuilderTest, MultiStateOperationHasOneCopyPerStateWithStepCountingDown) {
  ssdm::Node *prod = node(top, "prod");
  const auto &ops = top->getOpVec(prod);
  // Fatal, because the loop below indexes three elements.
  ASSERT_EQ(ops.size(), 3u);
  for (unsigned k = 0; k < 3; ++k) {
    EXPECT_EQ(ops[k]->getSpan(), 3);
    EXPECT_EQ(ops[k]->getStep(), 3 - static_cast<int>(k));
    // State numbers start at 1 and the vector at 0: copy 0 is in state 2, index 1, and copy 2 in
    // state 4, index 3.
    EXPECT_EQ(ops[k]->getState(), top->getStates()[1 + k]);
    EXPECT_EQ(ops[k]->getNode(), prod);
    if (k > 0) {
      EXPECT_LT(ops[k - 1]->getId(), ops[k]->getId());
    }
  }
  EXPECT_EQ(top->getFinalOperation(prod), ops.back());
  // The two lookups differ on a multi-state operation: getFinalOperation gives the copy in state
  // 4, getStgValue the one in state 2.
  EXPECT_EQ(fsmd::Fsmd::getStgValue(prod), ops.front());
  // Every state lists its operations in id order.
  for (fsmd::State *s : top->getStates())
    for (std::size_t i = 1; i < s->getOperations().size(); ++i)
      EXPECT_LT(s->getOperations()[i - 1]->getId(), s->getOperations()[i]->getId());
}

TEST_F(BuilderTest, DataflowsRunFromTheCompletingOperationToTheIssuingUse) {
  Operation *prodFinal = top->getFinalOperation(node(top, "prod"));
  Operation *next = top->getFinalOperation(node(top, "next"));
  ASSERT_EQ(prodFinal->getOutDataflows().size(), 1u);
  fsmd::Dataflow *df = prodFinal->getOutDataflows().front();
  EXPECT_EQ(df->getSourceOp(), prodFinal);
  EXPECT_EQ(df->getSinkOp(), next);
  // prod completes in state 4 and next is issued in that same state, so the use state is index 3.
  EXPECT_EQ(df->getUseState(), top->getStates()[3]);
  EXPECT_FALSE(df->isControlFlow());
  EXPECT_EQ(df->getEdge()->getSource(), node(top, "prod"));
  // Intermediate copies carry no dataflows.
  EXPECT_TRUE(top->getOpVec(node(top, "prod")).front()->getOutDataflows().empty());
  // Port and constant operands are dataflow sources too; equal constants are one object.
  fsmd::StgPort *a = top->getPorts()[0];
  ASSERT_EQ(a->getOutDataflows().size(), 1u);
  EXPECT_EQ(a->getOutDataflows()[0]->getSinkOp()->getNode(), node(top, "av"));
  ASSERT_TRUE(llvm::isa<fsmd::StgConst>(next->getOprd(1)));
  // The design writes this operand as a bare 1 with no type; it comes out 32 bits wide, like the
  // add it feeds.
  auto *one = llvm::cast<fsmd::StgConst>(next->getOprd(1));
  EXPECT_EQ(one->getConstant()->getValue(), "1");
  EXPECT_EQ(one->getConstant()->getBitWidth(), 32u);
  EXPECT_EQ(top->getFinalOperation(node(top, "done"))->getOprd(1)->getName(), "100");
  // Keyed by type as well as text: the call's 1 is an i2 and next's 1 is an i32, so both may
  // exist. emplace reports false when the same pair turns up again.
  std::set<std::pair<const ssdm::Type *, std::string>> seen;
  for (fsmd::StgConst *c : top->getConstants())
    EXPECT_TRUE(seen.emplace(c->getConstant()->getType(), c->getName()).second) << c->getName();
}

TEST_F(BuilderTest, PhiKnowsItsBackEdgeAndControls) {
  ssdm::Node *acc = node(top, "acc");
  ASSERT_EQ(acc->getNumIncomings(), 2u);
  EXPECT_FALSE(acc->getIncomingEdge(0)->isBackEdge());
  EXPECT_TRUE(acc->getIncomingEdge(1)->isBackEdge());
  auto *phi = llvm::dyn_cast<fsmd::StgOpPhi>(top->getFinalOperation(acc));
  ASSERT_NE(phi, nullptr);
  // One control operation per incoming block, in operand order.
  std::vector<Operation *> controls = phi->getPhiControlOpVec();
  ASSERT_EQ(controls.size(), 2u);
  EXPECT_EQ(controls[0]->getState(), top->getStates()[0]); // entry's branch
  EXPECT_EQ(controls[1]->getState(), top->getStates()[3]); // the loop's branch
  for (fsmd::Dataflow *df : phi->getInDataflows()) {
    if (df->isControlFlow())
      continue;
    // The value 0 enters over the forward edge under entry's branch in state 1; next enters over
    // the back edge under the loop's branch in state 4.
    fsmd::State *expected = df->getEdge()->isBackEdge() ? top->getStates()[3] : top->getStates()[0];
    EXPECT_EQ(phi->getControlState(df), expected);
  }
  // The loop branch: condition and targets.
  ssdm::Node *br = top->getCdfg()->getBasicBlocks()[1]->getTerminator();
  ASSERT_NE(br, nullptr);
  EXPECT_EQ(br->getCondition()->getSource(), node(top, "done"));
  // Branch 1 is the second name in targets. That loop is also block 1 is a coincidence: exit is
  // the first target but block 2.
  EXPECT_EQ(br->getBranch(1), top->getCdfg()->getBasicBlocks()[1]);
}

// Positions are counted from the pipeline's first state, as depth = iteration * II + stage. With
// II 2 over states 2 to 6, depths run from 0 to 4.
TEST_F(BuilderTest, PipelineGeometryFollowsDepthAndII) {
  ASSERT_EQ(top->getPipelines().size(), 1u);
  fsmd::Pipeline *p = top->getPipelines()[0];
  const auto &st = top->getStates();
  EXPECT_EQ(p->getII(), 2u);
  EXPECT_EQ(p->getNumIterations(), 3u); // ceil(5 / 2)
  EXPECT_EQ(p->getHeadState(), st[1]);
  EXPECT_EQ(p->getState(0, 0), st[1]);
  // Depth 1 * 2 + 1 = 3 is the fourth pipeline state, state 5, at index 4.
  EXPECT_EQ(p->getState(1, 1), st[4]);
  EXPECT_EQ(p->getState(2, 0), st[5]);
  // Depth 2 * 2 + 1 = 5 is past the last depth, 4. The last iteration is only half filled, so a
  // walk over all stages has to expect null.
  EXPECT_EQ(p->getState(2, 1), nullptr);
  // The reverse of getState: state 5 has depth 3, so the iteration is 3 / 2 = 1 and the stage 3 %
  // 2 = 1.
  EXPECT_EQ(p->getStateIteration(st[4]), 1);
  EXPECT_EQ(p->getStateStage(st[4]), 1);
  EXPECT_EQ(p->getStateDepth(st[6]), -1);
  // The exit is state 4, not the last pipeline state 6, because the guarded transition to state 7
  // leaves from there.
  EXPECT_EQ(p->getExitState(), st[3]);
  ASSERT_EQ(p->getExitTransitions().size(), 1u);
  EXPECT_EQ(p->getExitTransitions()[0].getTarget(), st[6]);
  EXPECT_EQ(top->getPipeline(st[2]), p);
  EXPECT_EQ(top->getPipeline(st[0]), nullptr);
  EXPECT_EQ(st[0]->getName(), "stg_1");
}

TEST_F(BuilderTest, PredicatesHoldLiteralsWithTheInversionBit) {
  Operation *store = top->getStates()[6]->getOperations().front();
  ssdm::Predicate *pred = store->getPredicate();
  EXPECT_FALSE(pred->isTrue());
  EXPECT_FALSE(pred->isFalse());
  ASSERT_EQ(pred->getNumProducts(), 1u);
  // Reading begin() relies on the count asserted above; the reference points into the predicate
  // itself.
  const ssdm::Predicate::Product &product = *pred->begin();
  ASSERT_EQ(product.size(), 2u);
  EXPECT_EQ(product[0]->first, node(top, "done"));
  EXPECT_FALSE(product[0].isInverted());
  EXPECT_TRUE(product[1].isInverted());
  // The inversion flag is bit 1 of the packed value, hence the mask 0x2. Code that reads the
  // opaque value depends on that position.
  EXPECT_EQ(product[1].getOpaqueValue() & 0x2, 0x2u);
  EXPECT_EQ(product[1]->second.getZExtValue(), 3u);
  // The first operation is the call, which has no pred in the design: a missing guard means
  // unconditional.
  EXPECT_TRUE(top->getOperations().front()->getPredicate()->isTrue());
  // Transitions keep their order and guards.
  const auto &tr = top->getStates()[3]->getTransitions();
  ASSERT_EQ(tr.size(), 2u);
  EXPECT_TRUE(tr[0].getPredicate()->isTrue());
  EXPECT_EQ(tr[1].getTarget(), top->getStates()[6]);
}

TEST_F(BuilderTest, GlobalsAreRealLLVMValuesSharedAcrossFunctions) {
  ssdm::Port *gTop = top->getPorts()[1]->getPort();
  ssdm::Port *gLeaf = leaf->getPorts()[0]->getPort();
  // Each function has its own Port object for g, so comparing ports does not show that the global
  // is shared; comparing their LLVM values does.
  EXPECT_NE(gTop, gLeaf);
  ASSERT_NE(gTop->getLLVMValue(), nullptr);
  EXPECT_EQ(gTop->getLLVMValue(), gLeaf->getLLVMValue());
  auto *gv = llvm::dyn_cast<llvm::GlobalVariable>(gTop->getLLVMValue());
  ASSERT_NE(gv, nullptr);
  EXPECT_EQ(gv->getName(), "g");
  EXPECT_TRUE(gTop->isGlobalType() && gTop->isConstArrayType());
  std::vector<llvm::APInt> init;
  ASSERT_TRUE(gTop->getArrayInitializer(init));
  ASSERT_EQ(init.size(), 3u); // padded with zero
  // Read with sign extension; zero extension of the same eight bits would give 254.
  EXPECT_EQ(init[1].getSExtValue(), -2);
  EXPECT_EQ(init[2].getSExtValue(), 0);
  EXPECT_TRUE(llvm::isa<llvm::Function>(top->getCdfg()->getLLVMValue()));
  EXPECT_FALSE(top->getPorts()[0]->getPort()->getLLVMValue());
}

TEST_F(BuilderTest, CallsBindTheCalleeAndOrderTheWrites) {
  Operation *call = top->getFinalOperation(node(top, "k"));
  EXPECT_EQ(call->getDownStg(), leaf);
  EXPECT_EQ(call->getOprdNum(), 3u); // the callee, then one operand per callee port
  // Slot 0 stands for the callee and reads as null, so a walk over the operands has to allow for
  // it. Call argument n is operand n + 1.
  EXPECT_EQ(call->getOprd(0), nullptr);
  EXPECT_EQ(call->getOprd(1), top->getPorts()[1]);
  // The design has no top key, so the builder settles this itself; top is listed last and nothing
  // in the design calls it.
  EXPECT_EQ(design->getTop(), top);
  std::vector<fsmd::Fsmd *> order = design->getWriteOrder();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], leaf);
  EXPECT_EQ(order[1], top);
}

TEST_F(BuilderTest, SynthesisModelsCarryTopFlagAndLatency) {
  tamsl::SynManager *m = tamsl::SynManager::getManager();
  tamsl::CdfgModel *topModel = m->getCdfgModel(top->getCdfg(), false);
  tamsl::CdfgModel *leafModel = m->getCdfgModel(leaf->getCdfg(), false);
  ASSERT_TRUE(topModel && leafModel);
  EXPECT_TRUE(topModel->isTop());
  EXPECT_FALSE(leafModel->isTop());
  EXPECT_EQ(topModel->getPerformanceInfo()->getExactSchedLatency(), -1); // it loops
  EXPECT_EQ(leafModel->getPerformanceInfo()->getExactSchedLatency(), 0);
  EXPECT_TRUE(synutil::SynUtil::isCombinational(leaf->getCdfg()));
  // Only the difference is compared, so models that belong to other live designs do not matter.
  std::size_t before = m->getNumModels();
  // Destroying the design withdraws the models of its two functions. The function and model
  // pointers above must not be used from here on.
  design.reset();
  EXPECT_EQ(m->getNumModels(), before - 2);
}

TEST(BuilderIds, OneIdSpaceAcrossFunctionsAndDesigns) {
  auto d1 = synth::parseDesign(kDesign, "a");
  auto d2 = synth::parseDesign(kDesign, "b");
  std::set<int> ids;
  // A repeated id leaves the set smaller than this count, which is how a clash shows.
  std::size_t count = 0;
  // Both designs stay alive during the walk. The list holds raw pointers because a braced list
  // copies its elements and a unique_ptr cannot be copied.
  for (auto *d : {d1.get(), d2.get()})
    for (fsmd::Fsmd *f : d->getFunctions()) {
      auto add = [&](fsmd::StgValue *v) {
        ids.insert(v->getId());
        ++count;
      };
      for (auto *v : f->getPorts())
        add(v);
      for (auto *v : f->getConstants())
        add(v);
      for (auto *v : f->getOperations())
        add(v);
      for (auto *v : f->getStates())
        add(v);
    }
  EXPECT_EQ(ids.size(), count);
}

TEST(BuilderDemo, DemoDesignLoads) {
  auto d = synth::loadDesignFile(KELQ_DEMO_DIR "/mac.json");
  EXPECT_EQ(d->getName(), "mac");
  EXPECT_EQ(d->getTop()->getName(), "top");
}

} // namespace
