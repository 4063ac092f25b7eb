// Pipelined loops: one case of the main thread per pipeline, in which every
// overlapping iteration slot runs its current stage once per clock, the
// guards of prologue and epilogue, the exit with its copies of the values
// used after the loop, and the next-iteration updates of loop-carried phis.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

#include <algorithm>

#include <llvm/Support/Casting.h>

namespace fsmd {

namespace {

const std::string kSlotIndex = "[_qrv_index]";

// Replaces the first "[_qrv_index]" of name, where there is one: the names
// of values that are not pipelined have none and stay as they are.
void replaceSlotIndex(std::string &name, const std::string &by) {
  const std::size_t at = name.find(kSlotIndex);
  if (at != std::string::npos)
    name.replace(at, kSlotIndex.size(), by);
}

} // namespace

void CasWriter::dumpPipelines() {
  LineEmitter o = out();
  for (fsmd::Pipeline *p : mFsmd->getPipelines()) {
    o.line("//pipeline ", p->getId());
    dumpPipeline(p);
  }
}

void CasWriter::dumpPipeline(fsmd::Pipeline *p) {
  LineEmitter o = out();
  if (isZeroLatencyNonTopPipelinedCdfg(mFsmd->getCdfg()) && !mTop) {
    // A scope of its own: the declaration must not be jumped over by a
    // case printed after it. The case is labelled by the head state (the
    // first state, stg_1, of a one-state function), so that two such
    // pipelines do not share a label, and every state of the pipeline
    // runs in the one activation that a function of no latency has.
    o.line("case ", p->getHeadState()->getName(), ": {");
    o.line("int _qrv_index = 0;");
    o.line(getReadySignalName(), ".write(SC_LOGIC_1);");
    for (fsmd::State *s : p->getStates())
      dumpStateOperations(s, nullptr);
    o.line("}");
    return;
  }

  getDataflowOutFromPipeline(p);
  const unsigned n = p->getNumIterations();
  o.line("case ", p->getHeadState()->getName(), ": {");
  o.line("_qrv_loop = _qrv_tmpLoop;");
  if (mDebug) {
    o.line("DOUT << std::endl << \"enter pipeline\" << ", p->getId(), " << std::endl;");
    o.line("DOUT << \"  _qrv_loopCnt = \" << _qrv_loopCnt << \"  _qrv_loop = \" <<  _qrv_loop << std::endl;");
    o.line("for(unsigned _qrv_i =0; _qrv_i<", n, "; ++_qrv_i)");
    o.line("  DOUT << \" iteration \" << _qrv_i << \" @ state \" << _qrv_iterationState[_qrv_i] << std::endl;");
  }
  for (unsigned it = n; it-- > 0;)
    dumpPipelineIteration(p, it);
  dumpFollowingPipelineInit(p);
  o.line("break;");
  o.line("} // end of pipeline");
  o.empty();
}

void CasWriter::dumpPipelineIteration(fsmd::Pipeline *p, unsigned it) {
  LineEmitter o = out();
  o.line("// pipeline iteration ", it);
  o.line("switch(_qrv_iterationState[", it, "]) {");
  dumpPipelinedFuncIdleState(p, it);
  for (unsigned stage = 0; stage < p->getII(); ++stage)
    dumpPipelineState(p->getState(it, stage), p, it, stage);
  o.line("} // end of switch");
}

void CasWriter::dumpPipelineState(fsmd::State *s, fsmd::Pipeline *p, unsigned it, unsigned stage) {
  LineEmitter o = out();
  const unsigned ii = p->getII();
  o.line("case ", stage, " :");
  o.enter();
  const std::string counter = "_qrv_iterationState[" + std::to_string(it) + "]";
  o.line(counter, " = getModuloAdd(", counter, ", 1, ", ii, ");");
  if (!s) {
    o.line("break;");
    o.leave();
    return;
  }

  dumpGuardCondition(s, p, it, stage);
  o.line("{");
  o.enter();
  o.line("int _qrv_index = getModuloAdd(_qrv_loop, -", it, ", _qrv_Iteration);");
  mPrintingPipeline = p;
  dumpPhiNodesUpdateInPipeline(s);
  dumpStateOperations(s, nullptr);
  mPrintingPipeline = nullptr;
  fsmd::State *exit = p->getExitState();
  if (s == exit)
    dumpPipelineExitTransitions(p, it);
  o.leave();
  o.line("} // end of guard condition");

  const bool pipelined = isPipelinedFunction(mFsmd);
  if (stage == 0 && pipelined)
    o.line("_qrv_NIReady[", it, "] = 1;");
  const bool deepest = s == p->getStateByDepth(p->getNumStates() - 1);
  const bool endOfPeriod = stage + 1 == ii || deepest;
  if (endOfPeriod)
    dumpPostIterationProcessing(it);
  if (exit && endOfPeriod && static_cast<int>(it) == p->getStateIteration(exit))
    dumpPipelineEpilogue(p);
  o.line("break;");
  o.leave();
}

void CasWriter::dumpGuardCondition(fsmd::State *s, fsmd::Pipeline *p, unsigned, unsigned) {
  fsmd::State *exit = p->getExitState();
  if (!exit)
    return;
  // After the exit "_qrv_epiGuard" counts the periods of the exiting
  // iteration from its slot on, so a state runs while its depth is not
  // less than that iteration's slot: the exiting iteration and the older
  // ones finish, the younger ones stay silent. Measured from the exit
  // state's own depth, the exiting iteration would be silenced in its
  // next slot whenever the exit lies below depth 0.
  const int d = p->getStateDepth(s);
  out().line("if (", "(", d, " < _qrv_loopCnt * _qrv_II)", " && ", "(", d, " >= _qrv_II * _qrv_epiGuard)", ")");
}

void CasWriter::dumpPipelineExitTransitions(fsmd::Pipeline *p, unsigned it) {
  LineEmitter o = out();
  for (const fsmd::Transition &t : p->getExitTransitions()) {
    const int number = mStateNumbers[t.getTarget()];
    const std::string target = mStateNames[number];
    ssdm::Predicate *predicate = t.getPredicate();
    if (predicate && predicate->isFalse())
      continue;
    const bool guarded = openPredicateGuard(predicate);
    o.line("_qrv_exitPipe = true;");
    o.line("_qrv_state_exit_to = ", target, ";");
    o.line("_qrv_exitLoop = _qrv_loop;");
    o.line("_qrv_epiGuard = 0 + ", it, ";");
    if (mDebug)
      o.line("DOUT << \" exitPipe is true at this moment.\" << std::endl;");
    closePredicateGuard(guarded);
  }
}

void CasWriter::dumpPostIterationProcessing(unsigned it) {
  LineEmitter o = out();
  if (it == 0)
    o.line("_qrv_updatePipelineLoopCnt();");
  if (isPipelinedFunction(mFsmd)) {
    o.line("_qrv_NIStart[", it + 1, "] = 1;");
    o.line("_qrv_iterationState[", it, "] = stg_pipe_idle;");
    if (it == 0)
      o.line(getReadySignalName(), ".write(SC_LOGIC_1);");
  }
}

void CasWriter::dumpPipelineEpilogue(fsmd::Pipeline *p) {
  LineEmitter o = out();
  o.line("if (_qrv_exitPipe)");
  o.line("{");
  o.enter();
  o.line("_qrv_epiGuard += 1;");
  o.line("if (_qrv_epiGuard == _qrv_Iteration)");
  o.line("{");
  o.enter();
  dumpCopyNodes(p);
  // The state variable has the enumeration's type, which an int does not
  // convert to by itself.
  o.line(state_var, " = static_cast<decltype(", state_var, ")>(_qrv_state_exit_to);");
  if (mDebug)
    o.line("DOUT << \" Finally leave pipeline!!!\" << std::endl;");
  o.leave();
  o.line("}");
  o.leave();
  o.line("}");
}

void CasWriter::dumpFollowingPipelineInit(fsmd::Pipeline *p) {
  // A pipeline entered from this one gets its counters once every slot of
  // this one has run its last cycle, and those of the target actually
  // taken: set up inside the epilogue, they would let the younger slots
  // of this cycle run again and advance the new loop counter, and only
  // the last exit transition would choose the II.
  if (!p->getExitState())
    return;
  LineEmitter o = out();
  std::vector<fsmd::State *> targets;
  for (const fsmd::Transition &t : p->getExitTransitions()) {
    fsmd::State *target = t.getTarget();
    fsmd::Pipeline *next = mFsmd->getPipeline(target);
    if (!next || (t.getPredicate() && t.getPredicate()->isFalse()))
      continue;
    if (std::find(targets.begin(), targets.end(), target) != targets.end())
      continue;
    targets.push_back(target);
    o.line("if (", state_var, " == ", mStateNames[mStateNumbers[target]], ")");
    o.line("    _qrv_initPipeLineVariables(", next->getII(), ", ", next->getNumIterations(), ");");
  }
}

void CasWriter::dumpPhiNodesUpdateInPipeline(fsmd::State *s) {
  std::vector<fsmd::Operation *> phis;
  for (const auto &[phi, state] : mPhiFirstUseState)
    if (state == s)
      phis.push_back(phi);
  if (phis.empty())
    return;
  out().line("// update phi nodes in pipeline");
  for (fsmd::Operation *phi : phis)
    dumpFetchPhiFromCopy(phi);
}

void CasWriter::dumpCopyNodes(fsmd::Pipeline *p) {
  LineEmitter o = out();
  // Every value is taken from the exiting iteration's element, whichever
  // slot made it: the element of op's own slot at the exit belongs to an
  // older or a younger iteration unless op shares the exit's slot.
  const int exitSlot = p->getExitState() ? p->getStateIteration(p->getExitState()) : 0;
  for (const PipelineOpDfInfo &record : mPipelineDfOuts) {
    fsmd::Operation *op = record.op;
    // The element that code after the loop reads: where the value stands
    // once complete (element 0 of a value of several cycles), not where
    // its issuing state put it.
    std::string dst = getOpndName(op, op->getStep() - 1);
    // A phi too is taken from its own element, where the exiting iteration
    // fetched it (in its own state or where it is first used): its copy
    // holds the next iteration's value, and an iteration started after the
    // exiting one may already have written it.
    std::string src = dst;
    // A value without an element per iteration is the same in every
    // slot: there is nothing to copy, and "x = x;" may name no variable.
    if (dst.find(kSlotIndex) == std::string::npos)
      continue;
    replaceSlotIndex(src, "[getModuloAdd(_qrv_exitLoop, " + std::to_string(-exitSlot) + ", _qrv_Iteration)]");
    replaceSlotIndex(dst, "[0]");
    o.line(dst, " = ", src, ";");
  }
}

void CasWriter::getDataflowOutFromPipeline(fsmd::Pipeline *p) {
  mPipelineDfOuts.clear();
  fsmd::State *exit = p->getExitState();
  if (!exit)
    return;
  const int exitDepth = p->getStateDepth(exit);
  for (unsigned d = 0; d < p->getNumStates(); ++d) {
    fsmd::State *s = p->getStateByDepth(d);
    for (fsmd::Operation *op : s->getOperations()) {
      if (op->getNode() && op->getNode()->isTerminator())
        continue;
      for (fsmd::Dataflow *df : op->getOutDataflows()) {
        fsmd::State *use = df->getUseState();
        if (use && mFsmd->getPipeline(use) == p)
          continue;
        if (op->getNode() && op->getNode()->isGetArrayAddress()) {
          // An address is no variable: the access after the loop
          // prints it from its operands, so those leave the loop.
          for (fsmd::Dataflow *in : op->getInDataflows()) {
            fsmd::Operation *source = in->getSourceOp();
            if (source && mFsmd->getPipeline(source->getState()) == p)
              mPipelineDfOuts.push_back({source, p->getStateDepth(source->getState()) > exitDepth});
          }
          continue;
        }
        mPipelineDfOuts.push_back({op, static_cast<int>(d) > exitDepth});
      }
    }
  }
}

void CasWriter::getPhiUsesInPipeline(fsmd::Operation *op, std::vector<const fsmd::Operation *> &phis,
                                     std::vector<bool> &backEdges) {
  fsmd::Pipeline *p = mFsmd->getPipeline(op->getState());
  if (!p)
    return;
  // Where iterations do not overlap the branch sets the back-edge copies,
  // as in a plain loop, unless the value is made after the branch: then it
  // is set here, where the value is complete.
  const bool overlapping = p->getII() < p->getNumStates();
  if (!overlapping && op->getStep() != 1)
    return;
  for (fsmd::Dataflow *df : op->getOutDataflows()) {
    if (df->isControlFlow() || !df->getSinkOp())
      continue;
    fsmd::Operation *sink = df->getSinkOp();
    if (sink->getOpcode() != ssdm::opc::PHI || mFsmd->getPipeline(sink->getState()) != p)
      continue;
    const bool backEdge = df->getEdge() && df->getEdge()->isBackEdge();
    if (!overlapping && !(backEdge && isMadeAfterBranch(branchOfBackEdge(sink, df->getEdge()), op->getNode())))
      continue;
    phis.push_back(sink);
    backEdges.push_back(backEdge);
  }
}

fsmd::Operation *CasWriter::branchOfBackEdge(fsmd::Operation *phi, const ssdm::Edge *edge) {
  ssdm::Node *node = phi->getNode();
  for (unsigned i = 0; i < node->getNumIncomings(); ++i) {
    if (node->getIncomingEdge(i) != edge || !node->getIncomingBblk(i))
      continue;
    ssdm::Node *term = node->getIncomingBblk(i)->getTerminator();
    return term ? mFsmd->getFinalOperation(term) : nullptr;
  }
  return nullptr;
}

bool CasWriter::isMadeAfterBranch(fsmd::Operation *term, const ssdm::SsdmObj *value) {
  const auto *node = llvm::dyn_cast_or_null<ssdm::Node>(value);
  fsmd::Operation *made = node ? mFsmd->getFinalOperation(node) : nullptr;
  if (!term || !made)
    return false;
  fsmd::Pipeline *p = mFsmd->getPipeline(term->getState());
  return p && p->getII() >= p->getNumStates() && mFsmd->getPipeline(made->getState()) == p &&
         made->getState()->getNumber() > term->getState()->getNumber();
}

void CasWriter::updatePhiInPipeline(fsmd::Operation *op, const std::vector<const fsmd::Operation *> &phis,
                                    const std::vector<bool> &backEdges) {
  if (phis.empty())
    return;
  LineEmitter o = out();
  const std::string base = getOpndName(op, 0);
  for (std::size_t i = 0; i < phis.size(); ++i) {
    std::string name = base;
    if (op->getOpcode() == ssdm::opc::PHI && op->getState() == phis[i]->getState())
      name = phiCopyName(name);
    if (backEdges[i])
      o.line(getPhiNodeName(op, const_cast<fsmd::Operation *>(phis[i]), true), " = ", name, ";");
  }
}

} // namespace fsmd
