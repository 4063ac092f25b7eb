/*
 * Answers questions about a scheduled function: which operations a node became, which pipeline a
 * state belongs to, and where in that pipeline the state lies. A node may map to several
 * operations, and the last one in its list is taken as the final one. Searches that find nothing
 * give null, -1 or an empty vector, so callers must test the answer.
 */
#include "fsmd/Fsmd.h"

#include "ssdm/Cdfg.h"
#include "ssdm/Edge.h"
#include "ssdm/Node.h"
#include "ssdm/SsdmObj.h"

#include <llvm/Support/Casting.h>
#include <llvm/Support/raw_ostream.h>

#include <algorithm>

namespace fsmd {

namespace {
const std::string kNoName;
}

// --- values -----------------------------------------------------------------

StgValue::~StgValue() = default;

// A state carries its own name, while other values borrow that of their ssdm object. The shared
// empty string lets a reference be returned when there is no object.
const std::string &StgValue::getName() const {
  if (mKind == KindState)
    return static_cast<const State *>(this)->getStateName();
  return mObj ? mObj->getName() : kNoName;
}

void StgValue::print(llvm::raw_ostream &os) const {
  // Indexed by mKind, so the order must follow the kind enumerators.
  static const char *const words[] = {"state", "port", "const", "op"};
  os << words[mKind] << ' ' << mId << ' ' << getName();
  if (const auto *op = llvm::dyn_cast<Operation>(this)) {
    os << " (" << ssdm::getOpcodeName(op->getOpcode());
    if (op->getSpan() > 1)
      os << " step " << op->getStep() << '/' << op->getSpan();
    os << ')';
  }
}

ssdm::Port *StgPort::getPort() const { return llvm::cast<ssdm::Port>(getSsdmObj()); }
ssdm::Constant *StgConst::getConstant() const { return llvm::cast<ssdm::Constant>(getSsdmObj()); }

Operation::Operation(int id, ssdm::Node *node, Fsmd *fsmd) : StgValue(KindOperation, id, node, fsmd) {}

std::vector<Operation *> Operation::getPhiControlOpVec() const { return mPhiControls; }

bool Operation::isSsdmSpec() const { return ssdm::Node::isSsdmSpecIntrinsic(getOpcode()); }

bool Operation::isScalarAlloca() const { return getOpcode() == ssdm::opc::Alloca && !getNode()->isArrayType(); }

bool Operation::isComparator() const {
  unsigned code = getOpcode();
  return code == ssdm::opc::ICmp || code == ssdm::opc::FCmp || code == ssdm::opc::HCmp;
}

bool StgOpPhi::classof(const StgValue *v) {
  const auto *op = llvm::dyn_cast<Operation>(v);
  return op && op->getOpcode() == ssdm::opc::PHI;
}

// Finds the state in which the branch behind one phi input is decided: the edge picks the incoming
// block, and that block's terminator gives the state of its final operation. The result is null
// unless df ends at this phi and has an edge.
State *StgOpPhi::getControlState(const Dataflow *df) const {
  if (!df || df->getSinkOp() != this || !df->getEdge())
    return nullptr;
  const ssdm::Node *node = getNode();
  for (unsigned i = 0; i < node->getNumIncomings(); ++i) {
    if (node->getIncomingEdge(i) != df->getEdge())
      continue;
    const ssdm::Node *term = node->getIncomingBblk(i)->getTerminator();
    Operation *control = term ? getFsmd()->getFinalOperation(term) : nullptr;
    return control ? control->getState() : nullptr;
  }
  return nullptr;
}

State::State(int id, Fsmd *fsmd, unsigned number)
    : StgValue(KindState, id, nullptr, fsmd), mName("stg_" + std::to_string(number)), mNumber(number) {}

void State::print(llvm::raw_ostream &os) const { os << "state " << getId() << ' ' << mName; }

bool Dataflow::isControlFlow() const { return mEdge && mEdge->isControl(); }

// --- pipelines ----------------------------------------------------------------

bool Pipeline::contains(const State *s) const { return getStateDepth(s) >= 0; }

int Pipeline::getStateDepth(const State *s) const {
  auto it = std::find(mStates.begin(), mStates.end(), s);
  return it == mStates.end() ? -1 : static_cast<int>(it - mStates.begin());
}

State *Pipeline::getState(unsigned it, unsigned stage) const {
  // Without this check a stage past the interval would land in the next iteration: with mII 2,
  // iteration 0 stage 2 would be depth 2, which is iteration 1 stage 0.
  if (stage >= mII)
    return nullptr;
  return getStateByDepth(it * mII + stage);
}

// Undoes the depth formula of getState: with mII 2, depth 5 is iteration 2, stage 1. The negative
// case is tested first because -1 / 2 is 0 and would pass for the first iteration.
int Pipeline::getStateIteration(const State *s) const {
  int d = getStateDepth(s);
  return d < 0 ? -1 : d / static_cast<int>(mII);
}

int Pipeline::getStateStage(const State *s) const {
  int d = getStateDepth(s);
  return d < 0 ? -1 : d % static_cast<int>(mII);
}

bool DataflowPipeline::contains(const State *s) const {
  return std::find(mStates.begin(), mStates.end(), s) != mStates.end();
}

// --- function -----------------------------------------------------------------

const std::string &Fsmd::getName() const { return mCdfg->getName(); }

Pipeline *Fsmd::getPipeline(const State *s) const { return mStatePipeline.lookup(s); }
DataflowPipeline *Fsmd::getDfPipeline(const State *s) const { return mStateDfPipeline.lookup(s); }

const std::vector<Operation *> &Fsmd::getOpVec(const ssdm::Node *node) const {
  // Static, so that the returned reference outlives the call.
  static const std::vector<Operation *> none;
  auto it = mOpVecs.find(node);
  return it == mOpVecs.end() ? none : it->second;
}

Operation *Fsmd::getFinalOperation(const ssdm::Node *node) const {
  const auto &ops = getOpVec(node);
  return ops.empty() ? nullptr : ops.back();
}

DfChannel *Fsmd::getDfChannel(const ssdm::SsdmObj *obj) const { return mChannelOf.lookup(obj); }

StgValue *Fsmd::getStgValue(const ssdm::SsdmObj *obj) { return obj ? obj->mStgValue : nullptr; }

} // namespace fsmd
