// The main thread: the state enumeration, the reset sequence, the idle
// state with its start/done (and ready) handshake, and one case per state.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"
#include "Prefetch.h"

#include "fsmd/DataModel.h"
#include "ssdm/CdfgUtil.h"

#include <algorithm>
#include <map>
#include <string>

namespace fsmd {

// Wraps what dumpStates prints in the body of mainThread, so the enumeration and the state
// variable become locals of that function. Each emitter works on the writer's one indentation, so
// the level raised here also applies to the emitter that dumpStates makes.
void CasWriter::dumpMainThread() {
  LineEmitter o = out();
  o.line("void mainThread()");
  o.line("{");
  o.enter();
  dumpStates();
  o.leave();
  o.line("}");
}

void CasWriter::dumpStates() {
  LineEmitter o = out();
  const bool comb = isCombinationalOrZeroLat(mFsmd->getCdfg());
  const bool pipelined = isPipelinedFunction(mFsmd);
  const std::vector<fsmd::State *> &states = mFsmd->getStates();

  // Enumeration.
  o.empty();
  o.line("// the following is the state machine");
  o.line("enum {");
  o.enter();
  mStateNames.clear();
  if (!comb) {
    o.line("stg_idle = 0, ");
    mStateNames[0] = "stg_idle";
  }
  int number = 1;
  // Every state gets its number before any case is printed, because dumpState looks up transition
  // targets that may come later in the list. Numbers start at 1 even without stg_idle. A pipelined
  // function with three states gets idle 0, states 1 to 3, stg_pipe_idle 4 and Total_States 5.
  for (fsmd::State *s : states) {
    o.line(s->getName(), " = ", number, ",");
    mStateNumbers[s] = number;
    mStateNames[number] = s->getName();
    ++number;
  }
  if (pipelined) {
    o.line("stg_pipe_idle = ", number, ",");
    ++number;
  }
  o.line("Total_States = ", number);
  o.leave();
  // The closing brace also declares the state variable. The name stg_1 is fixed text here and in
  // the idle case, so one of the states has to bear it.
  o.line("}", state_var, comb ? " = stg_1;" : " = stg_idle;");
  o.empty();

  // Reset sequence and the endless loop of a sequential function.
  if (!comb) {
    o.line("while (", getResetSignalName(), ".read() != SC_LOGIC_1) wait();");
    o.line(" ", getDoneSignalName(), ".write(SC_LOGIC_0);");
    if (pipelined)
      o.line(getReadySignalName(), ".write(SC_LOGIC_0);");
    o.line("while (", getResetSignalName(), ".read() != SC_LOGIC_0) wait();");
    o.line(state_var, " = stg_idle;");
    o.line("while(1)");
    o.line("{");
    o.enter();
    // One wait() per pass of the loop: a break in any case leaves the switch and comes back here,
    // so a case that breaks without changing the state variable runs again after the next wait.
    o.line("wait();");
  }

  o.line("switch ( ", state_var, " ) {");
  o.enter();
  if (!comb) {
    o.line("case stg_idle: {");
    o.enter();
    if (pipelined)
      o.line(getReadySignalName(), ".write(SC_LOGIC_1);");
    o.line(getDoneSignalName(), ".write(SC_LOGIC_1);");
    // A pipelined function polls the _qrv_start_call flag every 10 ps instead of testing the start
    // signal. In the other form the dataflow condition is appended straight after the start test,
    // so it must bring its own leading operator.
    if (pipelined) {
      o.line("while (_qrv_start_call != 1) wait(10, SC_PS);");
    } else {
      std::string condition = getStartSignalName() + ".read() != SC_LOGIC_1";
      if (mDataflow)
        condition += getDfPipelineCondition();
      o.line("while (", condition, ") wait();");
    }
    o.line(getDoneSignalName(), ".write(SC_LOGIC_0);");
    o.line(state_var, " = stg_1;");
    // No break is printed for a pipelined function, so control falls from idle into the case
    // printed next without passing the wait() at the top of the loop. The initial values come from
    // the first pipeline alone.
    if (pipelined) {
      o.line(getReadySignalName(), ".write(SC_LOGIC_0);");
      const std::vector<fsmd::Pipeline *> &pipelines = mFsmd->getPipelines();
      if (!pipelines.empty())
        o.line("_qrv_initPipeLineVariables(", pipelines.front()->getII(), ", ", pipelines.front()->getNumIterations(),
               ");");
    } else {
      o.line("break;");
    }
    o.leave();
    o.line("}");
  }
  for (std::size_t i = 0; i < states.size(); ++i) {
    // The operations of the state after next, and the nodes of the next
    // state's (fetched by now), while this one prints.
    if (i + 2 < states.size())
      for (fsmd::Operation *op : stateOps(states[i + 2]))
        prefetchObject(op);
    if (i + 1 < states.size())
      for (fsmd::Operation *op : stateOps(states[i + 1]))
        prefetchObject(op->getNode());
    dumpState(states[i]);
  }
  // Called while the switch is still open, so what these print lands among its cases. dumpState
  // leaves out the states that belong to a pipeline.
  dumpPipelines();
  dumpDfPipelines();
  o.leave();
  o.line("}");
  if (!comb) {
    o.leave();
    o.line("}");
  }
}

void CasWriter::dumpState(fsmd::State *s) {
  if (mFsmd->getPipeline(s) || mFsmd->getDfPipeline(s))
    return;
  LineEmitter o = out();
  o.line("case ", s->getName(), ": {");
  o.enter();
  o.line("int _qrv_index = 0;");
  const bool calls = hasCallHandshake(s);
  if (calls) {
    dumpCallStarts(s);
    dumpPipelinedCallsFirst(s);
  }
  // A state that takes several words from one FIFO waits for all of them
  // first: left at a later read, it would run again from its top and take
  // the words its earlier reads took once more. Non-blocking reads wait
  // for nothing. A state that issues or awaits a call waits for every word
  // where it stands, before its issues: run again, it would start a callee
  // twice or wait for a done that has come and gone.
  std::map<std::string, unsigned> words;
  for (fsmd::Operation *op : stateOps(s)) {
    const ssdm::Node *node = op->getNode();
    const ssdm::Predicate *predicate = op->getPredicate();
    if (!node || !ssdm::CdfgUtil::isFifoAccess(node) || !isBlockingFifoRead(node) ||
        (predicate && !predicate->isTrue()) || op->getStep() != op->getSpan())
      continue;
    for (unsigned i = 1; i < op->getOprdNum(); ++i)
      ++words[getOpndName(op->getOprd(i), 0)];
  }
  for (const auto &[fifo, count] : words) {
    if (calls)
      o.line("while (", fifo, ".num_available() < ", count, ") wait();");
    else if (count > 1)
      o.line("if (", fifo, ".num_available() < ", count, ") break;");
  }
  dumpStateOperations(s, nullptr);
  mCallState = false;
  mPrintedFirst.clear();
  for (const fsmd::Transition &t : s->getTransitions()) {
    const int number = mStateNumbers[t.getTarget()];
    ssdm::Predicate *predicate = t.getPredicate();
    if (predicate && predicate->isFalse())
      continue;
    const bool guarded = openPredicateGuard(predicate);
    o.line(state_var, " = ", mStateNames[number], ";");
    if (fsmd::Pipeline *p = mFsmd->getPipeline(t.getTarget()))
      o.line("_qrv_initPipeLineVariables(", p->getII(), ", ", p->getNumIterations(), ");");
    closePredicateGuard(guarded);
  }
  o.line("break;");
  o.leave();
  o.line("}");
}

void CasWriter::dumpStateOperations(fsmd::State *s, bool (*filter)(fsmd::Operation *)) {
  for (fsmd::Operation *op : stateOps(s)) {
    if ((filter && !filter(op)) || std::find(mPrintedFirst.begin(), mPrintedFirst.end(), op) != mPrintedFirst.end())
      continue;
    if (op->getStep() != op->getSpan() && op->getOpcode() != ssdm::opc::Call &&
        getOpndName(op, op->getStep() - 1).rfind("stg_", 0) == 0)
      continue;
    dumpOperation(op);
  }
  dumpDebug(s);
}

void CasWriter::dumpDebug(fsmd::State *s) {
  if (!mDebug)
    return;
  LineEmitter o = out();
  o.line("// dump debug info");
  std::string label = s->getName();
  if (fsmd::Pipeline *p = mFsmd->getPipeline(s))
    label += " pipe_iteration " + std::to_string(p->getStateIteration(s)) + " pipe_stage " +
             std::to_string(p->getStateStage(s));
  o.line("DOUT << \"enter ", escapeStringLiteral(label), " at \"", " << sc_time_stamp() << \"{\" << std::endl;\n");
  for (fsmd::Operation *op : stateOps(s)) {
    ssdm::Node *node = op->getNode();
    if (op->getVarName().empty() || node->isGetArrayAddress() || op->isScalarAlloca() || op->isSsdmSpec() ||
        node->isArrayStore() || op->isComparator() || node->isTerminator())
      continue;
    ssdm::Predicate *predicate = op->getPredicate();
    if (predicate && predicate->isFalse())
      continue;
    // Nothing closes this predicate afterwards, so exactly one statement may follow it.
    if (predicate && !predicate->isTrue())
      dumpPredicate(predicate);
    // A tab character inside the literal, and no empty line after it.
    o.line("  DOUT << \"\t", escapeStringLiteral(op->getVarName()), " =  \" << ", getOpndName(op, op->getStep() - 1),
           " << std::endl;");
  }
  o.line("DOUT << \"}\" << std::endl;");
}

} // namespace fsmd
