// Calls of callee modules: the issue of a call (arguments into the bound
// channels, start raised) and the handshake in the later states of its span.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

namespace fsmd {

namespace {

std::int64_t latencyOf(ssdm::Cdfg *cdfg) { return cdfgModelOf(cdfg)->getPerformanceInfo()->getExactSchedLatency(); }

} // namespace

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
  // would run the last call's arguments again and again.
  if (!isDfPipelineModule(body))
    o.line(controlSignal(callee, getStartSignalName()), ".write(SC_LOGIC_0);");

  const std::string done = controlSignal(callee, getDoneSignalName());
  const bool completing = op->getStep() == 1;
  const std::int64_t latency = latencyOf(body);
  // A callee without a fixed latency is waited for only where its call
  // completes. A caller held up there by another wait may come when the
  // callee has finished, and its done stays raised until the next start:
  // waiting for done to drop would never end. One picosecond after the
  // first edge past the issue the callee's done shows its start taken, so
  // the caller waits that long, then for done.
  if (completing)
    o.line(latency == -1 ? "wait(1, SC_PS);" : "while (" + done + ".read() != SC_LOGIC_0) wait(1, SC_PS);");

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
