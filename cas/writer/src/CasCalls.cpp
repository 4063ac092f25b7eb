// Calls of callee modules: the issue of a call (arguments into the bound
// channels, start raised) and the handshake in the later states of its span.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

#include <algorithm>

namespace fsmd {

namespace {

std::int64_t latencyOf(ssdm::Cdfg *cdfg) { return cdfgModelOf(cdfg)->getPerformanceInfo()->getExactSchedLatency(); }

// The callee of a call with a start/done handshake; null for any other
// operation and for a combinational or zero-latency callee.
fsmd::Fsmd *handshakeCallee(fsmd::Operation *op) {
  if (op->getOpcode() != ssdm::opc::Call)
    return nullptr;
  fsmd::Fsmd *callee = op->getDownStg();
  if (!callee || isCombinationalOrZeroLat(callee->getCdfg()))
    return nullptr;
  const ssdm::Predicate *predicate = op->getPredicate();
  return predicate && predicate->isFalse() ? nullptr : callee;
}

bool completesPipelinedCall(fsmd::Operation *op) {
  fsmd::Fsmd *callee = handshakeCallee(op);
  return callee && op->getStep() == 1 && op->getSpan() > 1 && isPipelinedFunction(callee);
}

} // namespace

bool CasWriter::hasCallHandshake(fsmd::State *s) {
  for (fsmd::Operation *op : stateOps(s))
    if (handshakeCallee(op))
      return true;
  return false;
}

void CasWriter::dumpCallStarts(fsmd::State *s) {
  LineEmitter o = out();
  mPrintedFirst.clear();
  // Every start goes down before any call of the state waits: a start
  // left raised while another call is awaited would start its callee
  // again once it has finished. Repeated when the state runs again, it
  // changes nothing.
  for (fsmd::Operation *op : stateOps(s)) {
    fsmd::Fsmd *callee = handshakeCallee(op);
    if (callee && op->getStep() != op->getSpan() && !isDfPipelineModule(callee->getCdfg()))
      o.line(controlSignal(callee, getStartSignalName()), ".write(SC_LOGIC_0);");
  }
  // A dataflow-pipeline module may take its start late, once its buffers
  // are ready: its start goes down once its done has dropped, in the state
  // after the issue.
  for (fsmd::Operation *op : stateOps(s)) {
    fsmd::Fsmd *callee = handshakeCallee(op);
    if (!callee || op->getStep() + 1 != op->getSpan() || !isDfPipelineModule(callee->getCdfg()))
      continue;
    o.line("while (", GetControlSignalName(callee, getDoneSignalName()), ".read() != SC_LOGIC_0) wait(1, SC_PS);");
    o.line(GetControlSignalName(callee, getStartSignalName()), ".write(SC_LOGIC_0);");
  }
  mCallState = true;
}

void CasWriter::dumpPipelinedCallsFirst(fsmd::State *s) {
  LineEmitter o = out();
  std::vector<fsmd::Operation *> piped;
  for (fsmd::Operation *op : stateOps(s))
    if (completesPipelinedCall(op))
      piped.push_back(op);
  if (piped.empty())
    return;
  // A pipelined callee's done rises for one cycle only, when its latency
  // has passed; every other callee keeps done raised until its next call.
  // So the drops of all pipelined callees are seen first (all come one
  // cycle after the issue), then their results in the order they come,
  // and only then are the state's FIFO words and other calls awaited.
  for (fsmd::Operation *op : piped) {
    const std::string done = controlSignal(op->getDownStg(), getDoneSignalName());
    o.line("while (", done, ".read() != SC_LOGIC_0) wait(1, SC_PS);");
  }
  std::stable_sort(piped.begin(), piped.end(), [](fsmd::Operation *a, fsmd::Operation *b) {
    return latencyOf(a->getDownStg()->getCdfg()) < latencyOf(b->getDownStg()->getCdfg());
  });
  mPrintedFirst = piped;
  for (fsmd::Operation *op : piped)
    dumpOperation(op);
}

void CasWriter::dumpCallIssue(fsmd::Operation *op) {
  LineEmitter o = out();
  fsmd::Fsmd *callee = op->getDownStg();
  if (!callee)
    return;
  ssdm::Cdfg *body = callee->getCdfg();
  const bool comb = isCombinationalOrZeroLat(body);
  const bool callerComb = isCombinationalOrZeroLat(mFsmd->getCdfg());

  o.line("// call ", body->getName(), " which is a ", comb ? "0 cycle" : "multicycle", "module");
  if (isPipelinedFunction(callee) && !callerComb)
    o.line("while( ", controlSignal(callee, getReadySignalName()), ".read()", " != SC_LOGIC_1 ) wait();");

  const std::vector<fsmd::StgPort *> &ports = callee->getPorts();
  for (unsigned i = 1; i < op->getOprdNum(); ++i) {
    fsmd::StgValue *argument = op->getOprd(i);
    if (!argument || i - 1 >= ports.size())
      continue;
    fsmd::StgPort *port = ports[i - 1];
    // Ports and dataflow channels of the caller are bound to the callee
    // directly; memories are shared, not copied; outputs are the
    // callee's to write.
    if (argument->isStgPort() || isDfChannel(argument) || isMemoryPort(port) || isOutputOnlyPort(port))
      continue;
    const std::string channel = getBindToChannelName(port, argument, false);
    const std::string value = getOpndName(argument, 0);
    if (isPointerPort(port))
      o.line(channel, ".write(*", value, ");");
    else
      o.line(channel, ".write(", value, ");");
  }

  if (!comb) {
    o.line(controlSignal(callee, getStartSignalName()), ".write(SC_LOGIC_1);");
    return;
  }
  if (!callerComb)
    o.line("wait(1, SC_PS);");
  dumpFetchReturnValue(op);
}

bool CasWriter::dumpCallHandshake(fsmd::Operation *op) {
  LineEmitter o = out();
  fsmd::Fsmd *callee = op->getDownStg();
  if (!callee)
    return true;
  ssdm::Cdfg *body = callee->getCdfg();
  if (isCombinationalOrZeroLat(body)) {
    dumpFetchReturnValue(op);
    return true;
  }
  // A pipelined callee takes a new call in every cycle in which it finds
  // its start raised, so its start is released like any other: held, it
  // would run the last call's arguments again and again. A plain state
  // has released every start before its operations.
  if (!isDfPipelineModule(body) && !mCallState)
    o.line(controlSignal(callee, getStartSignalName()), ".write(SC_LOGIC_0);");

  const std::string done = controlSignal(callee, getDoneSignalName());
  const bool completing = op->getStep() == 1;
  const std::int64_t latency = latencyOf(body);
  // A callee is waited for only where its call completes. A caller held
  // up there by another wait, or running the state again after a FIFO
  // read found no word, may come when the callee has finished, and its
  // done stays raised until the next start: waiting for done to drop would
  // never end. One picosecond after the first edge past the issue the
  // callee's done shows its start taken, so the caller waits that long,
  // then for done. A pipelined callee lowers done 50 ps into a cycle and
  // raises it for one cycle only, so its drop is awaited (where several
  // calls complete, before any of them is); so is a dataflow-pipeline
  // module's outside a plain state, which keeps its start raised.
  const bool waitsDrop = isPipelinedFunction(callee) || (isDfPipelineModule(body) && !mCallState);
  if (completing && !(waitsDrop && std::find(mPrintedFirst.begin(), mPrintedFirst.end(), op) != mPrintedFirst.end()))
    o.line(!waitsDrop ? "wait(1, SC_PS);" : "while (" + done + ".read() != SC_LOGIC_0) wait(1, SC_PS);");

  o.line("// call latency = ", latency);
  if (latency == -1) {
    if (!completing)
      return true;
    o.line(" while (", done, ".read() != SC_LOGIC_1) wait();");
    dumpFetchReturnValue(op);
    return true;
  }
  if (completing) {
    o.line("while (", done, ".read() != SC_LOGIC_1) wait(10, SC_PS);");
    dumpFetchReturnValue(op);
    return true;
  }
  return false;
}

} // namespace fsmd
