// Function analysis: fills the writer's maps and the attribute tables that
// the printers read, before anything is printed.
#include "fsmd/CasWriter.h"

#include "Prefetch.h"

#include "fsmd/DataModel.h"

#include <llvm/Support/Casting.h>

#include <algorithm>
#include <limits>

namespace fsmd {

namespace {

bool isCall(const fsmd::Operation *op) { return op->getOpcode() == ssdm::opc::Call; }
bool isPhi(const fsmd::Operation *op) { return op->getOpcode() == ssdm::opc::PHI; }

bool isVoid(const fsmd::Operation *op) {
  const ssdm::Node *node = op->getNode();
  return !node || !node->getType() || node->getType()->isVoidTy();
}

} // namespace

tamsl::CdfgModel *cdfgModelOf(ssdm::Cdfg *cdfg) { return tamsl::SynManager::getManager()->getCdfgModel(cdfg, true); }

bool isPipelinedCdfg(ssdm::Cdfg *cdfg) {
  if (!cdfg)
    return false;
  return cdfgModelOf(cdfg)->getPerformanceInfo()->isPipelined();
}

bool isPipelinedFunction(fsmd::Fsmd *f) { return f && isPipelinedCdfg(f->getCdfg()); }

bool isZeroLatencyNonTopPipelinedCdfg(ssdm::Cdfg *cdfg) {
  if (!isPipelinedCdfg(cdfg))
    return false;
  tamsl::CdfgModel *model = cdfgModelOf(cdfg);
  if (model->isTop())
    return false;
  return model->getPerformanceInfo()->getExactSchedLatency() == 0;
}

bool isCombinationalOrZeroLat(ssdm::Cdfg *cdfg) {
  if (!cdfg)
    return false;
  tamsl::CdfgModel *model = cdfgModelOf(cdfg);
  if (model->isTop() && isPipelinedCdfg(cdfg))
    return false;
  if (synutil::SynUtil::isCombinational(cdfg))
    return true;
  return model->getPerformanceInfo()->getExactSchedLatency() == 0;
}

bool hasOnlyOutputPorts(fsmd::Fsmd *f) {
  const std::vector<fsmd::StgPort *> &ports = f->getPorts();
  return std::all_of(ports.begin(), ports.end(), [](fsmd::StgPort *port) { return isOutputOnlyPort(port); });
}

bool passesOnVirtualClock(fsmd::Fsmd *f) {
  if (!f || !isCombinationalOrZeroLat(f->getCdfg()))
    return false;
  for (fsmd::Operation *op : f->getOperations()) {
    fsmd::Fsmd *callee = op->getOpcode() == ssdm::opc::Call ? op->getDownStg() : nullptr;
    if (callee && callee != f && isCombinationalOrZeroLat(callee->getCdfg()) &&
        (hasOnlyOutputPorts(callee) || passesOnVirtualClock(callee)))
      return true;
  }
  return false;
}

bool isGlobalOrStaticPort(ssdm::Port *port) { return port && (port->isGlobalType() || port->isStaticType()); }

bool isGlobalOrStaticPort(fsmd::StgPort *port) { return port && isGlobalOrStaticPort(port->getPort()); }

void CasWriter::analyze() {
  // Every operation and port is named once; the table is sized for their
  // ids, which rise in build order: the first and last of each list bound
  // them (a value outside is found all the same, in the table's map).
  const std::vector<fsmd::Operation *> &ops = mFsmd->getOperations();
  const std::vector<fsmd::StgPort *> &ports = mFsmd->getPorts();
  int lowest = std::numeric_limits<int>::max();
  int highest = std::numeric_limits<int>::min();
  auto cover = [&](const auto &values) {
    for (const fsmd::StgValue *v : {values.front(), values.back()}) {
      lowest = std::min(lowest, v->getId());
      highest = std::max(highest, v->getId());
    }
  };
  if (!ops.empty())
    cover(ops);
  if (!ports.empty())
    cover(ports);
  mValueNames.reset(lowest, highest, 4 * (ops.size() + ports.size()) + 64);

  collectVariables();
  const std::vector<fsmd::State *> &states = mFsmd->getStates();
  for (std::size_t i = 0; i < states.size(); ++i) {
    // The order check reads each operation's id, in its first line.
    if (i + 2 < states.size())
      for (const fsmd::Operation *op : states[i + 2]->getOperations())
        __builtin_prefetch(op);
    analyzeState(states[i]);
  }
  // One walk over the operations for everything else: each walk of a large
  // function reads every operation from memory again. The table updates
  // keep the larger value of each field, so their order does not matter.
  for (std::size_t i = 0; i < ops.size(); ++i) {
    fsmd::Operation *op = ops[i];
    if (i + kFetchObjectsAhead < ops.size())
      prefetchObject(ops[i + kFetchObjectsAhead]);
    if (i + kFetchLinkedAhead < ops.size())
      prefetchObject(ops[i + kFetchLinkedAhead]->getNode());
    analyzeShape(op);
    collectOperationVariables(op);
    if (isPhi(op)) {
      std::vector<fsmd::Operation *> controls = op->getPhiControlOpVec();
      updateControlToPhis(controls, op);
      updatePhiToFirstUseStateInPipeline(op);
    } else if (isCall(op) && op->getDownStg()) {
      mCallees.insert(op->getDownStg());
      analyzePortBinding(op);
    }
  }
  mAllPortsOutputOnly = true;
  for (fsmd::StgPort *port : mFsmd->getPorts()) {
    if (!isOutputOnlyPort(port)) {
      mAllPortsOutputOnly = false;
      break;
    }
  }
  assignNames();
}

void CasWriter::collectVariables() {
  for (fsmd::StgPort *port : mFsmd->getPorts()) {
    if (port->getSsdmObj() && port->getSsdmObj()->isConstArrayType())
      DesignInfo::addAttribute(port, {-1, -1});
  }
}

void CasWriter::collectOperationVariables(fsmd::Operation *op) {
  // The source of a dataflow: the function's dataflows leaving an
  // operation are its outgoing ones, so the operation tells without a walk
  // over all dataflows. Entered already (by the shapes): nothing to add.
  if (!op->getOutDataflows().empty() && !DesignInfo::hasAttribute(op) && isDataOperation(op))
    DesignInfo::addAttribute(op, {-1, -1});
  if (op->getStep() != 1 || op->isSsdmSpec())
    return;
  // A value nobody reads is assigned all the same (a FIFO read still takes
  // its word), so it needs its variable too.
  if (op->getOutDataflows().empty() && !DesignInfo::hasAttribute(op) && isDataOperation(op))
    DesignInfo::addAttribute(op, {-1, -1});
  if (isCall(op) ? GetNumReturnValue(op->getDownStg()) > 0 : ssdm::CdfgUtil::isFifoRead(op->getNode()))
    DesignInfo::addAttribute(op, {-1, -1});
}

const std::vector<fsmd::Operation *> &CasWriter::stateOps(fsmd::State *state) const {
  static const std::vector<fsmd::Operation *> none;
  const auto it = mStateOps.find(state);
  return it == mStateOps.end() ? none : it->second;
}

void CasWriter::analyzeState(fsmd::State *state) {
  std::vector<fsmd::Operation *> &ops = mStateOps[state];
  ops.insert(ops.begin(), state->getOperations().begin(), state->getOperations().end());
  // Mostly in id order already; sorting would still make a buffer.
  if (!std::is_sorted(ops.begin(), ops.end(), StgValueIdLess()))
    std::stable_sort(ops.begin(), ops.end(), StgValueIdLess());
}

void CasWriter::analyzeShape(fsmd::Operation *op) {
  // An operation is in the list of the state it names, and in no other.
  fsmd::State *state = op->getState();
  if (!state || isVoid(op))
    return;
  if (op->getOutDataflows().empty() && !isCall(op) && !isDataOperation(op))
    return;
  if (isCall(op) && GetNumReturnValue(op->getDownStg()) > 1)
    return;
  const int iterations = static_cast<int>(getPipelineIterationNum(state));
  if (op->getSpan() <= 1) {
    if (isDataOperation(op))
      DesignInfo::updatePipeIteration(op, iterations);
  } else if (op->getStep() == 1) {
    DesignInfo::updateAttribute(op, {op->getSpan(), iterations});
  }
}

void CasWriter::analyzePortBinding(fsmd::Operation *call) {
  fsmd::Fsmd *callee = call->getDownStg();
  const unsigned n = call->getOprdNum();
  if (!callee || n < 2)
    return;
  const std::vector<fsmd::StgPort *> &ports = callee->getPorts();
  for (unsigned i = 1; i < n; ++i) {
    fsmd::StgValue *argument = call->getOprd(i);
    // The host guarantees one port per argument; a shorter list binds
    // what it has rather than reading past its end.
    if (i - 1 >= ports.size() || !argument)
      continue;
    mPortBinding[ports[i - 1]] = argument;
  }
}

void CasWriter::updateControlToPhis(std::vector<fsmd::Operation *> &controls, fsmd::Operation *phi) {
  for (fsmd::Operation *control : controls) {
    if (control && control->getStep() == 1)
      mControlToPhis[control].insert(phi);
  }
}

void CasWriter::updatePhiToFirstUseStateInPipeline(fsmd::Operation *phi) {
  fsmd::Pipeline *pipeline = getPipelineOfOp(phi);
  if (!pipeline)
    return;
  const unsigned phiDepth = static_cast<unsigned>(pipeline->getStateDepth(phi->getState()));

  fsmd::State *best = nullptr;
  unsigned bestDepth = std::numeric_limits<unsigned>::max();
  for (fsmd::Dataflow *df : phi->getOutDataflows()) {
    fsmd::Operation *sink = df->getSinkOp();
    if (!sink)
      continue;
    fsmd::State *use = df->getUseState();
    if (isPhi(sink)) {
      const auto *sinkPhi = llvm::dyn_cast<fsmd::StgOpPhi>(sink);
      use = sinkPhi ? sinkPhi->getControlState(df) : nullptr;
    }
    if (!use || !pipeline->contains(use)) {
      if (pipeline->getExitState() == pipeline->getState(0, 0))
        continue;
      use = pipeline->getExitState();
    }
    if (!use)
      continue;
    const unsigned depth = static_cast<unsigned>(pipeline->getStateDepth(use));
    if (depth < bestDepth && depth >= phiDepth) {
      best = use;
      bestDepth = depth;
    }
  }
  if (!best)
    return;
  if (best == phi->getState()) {
    for (const fsmd::Dataflow *in : phi->getInDataflows()) {
      const fsmd::Operation *source = in->getSourceOp();
      if (source && source->getState() == best)
        return;
    }
  }
  mPhiFirstUseState[phi] = best;
}

unsigned int CasWriter::getPipelineIterationNum(const fsmd::State *state) {
  const fsmd::Pipeline *pipeline = mFsmd->getPipeline(state);
  return pipeline ? pipeline->getNumIterations() : 0;
}

void CasWriter::analyzePipeline(fsmd::Pipeline *) {}

} // namespace fsmd

template <> bool isConstant<fsmd::Dataflow *>(fsmd::Dataflow *df) {
  if (!df)
    return false;
  if (const ssdm::Edge *edge = df->getEdge())
    return edge->getSource() && edge->getSource()->isConstant();
  return df->getSource() && df->getSource()->isStgConst();
}
