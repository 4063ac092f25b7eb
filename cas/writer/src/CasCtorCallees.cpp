// Constructor sections for the callee instances: the binding of each
// callee's ports to the caller's ports and channels, and of its return
// values, handshake and clocks.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

namespace fsmd {

namespace {

// The design's table of output-only combinational functions is keyed by
// address and outlives the designs it was filled for, so an entry may name
// a function of an earlier design whose memory a callee now reuses. The
// callee itself must still be one: a combinational function whose ports are
// all outputs. A combinational callee with inputs declares one too when it
// hands it on to callees of its own.
bool hasVirtualClock(fsmd::Fsmd *callee) {
  if (!isCombinationalOrZeroLat(callee->getCdfg()))
    return false;
  if (hasOnlyOutputPorts(callee))
    return DesignInfo::isOutputOnlyCombFsmd(callee);
  return passesOnVirtualClock(callee);
}

// The member that holds a callee's instance; empty for a function that is
// no callee of this one.
std::string instanceName(const llvm::DenseMap<fsmd::Fsmd *, std::string> &names, fsmd::Fsmd *callee) {
  const auto instance = names.find(callee);
  return instance == names.end() ? std::string() : instance->second;
}

} // namespace

void CasWriter::dumpCalleePortBindings() {
  LineEmitter o = out();
  for (const auto &[port, value] : mPortBinding) {
    if (!port || !value)
      continue;
    const std::string name = instanceName(mInstanceNames, port->getFsmd());
    const bool outputHalf = isPointerPort(port) && isOutputOnlyPort(port);
    o.line(name, ".", getStgValueName(port, false), "(", getBindToChannelName(port, value, outputHalf), ");");
    if (isInOutPointerPort(port->getPort()))
      o.line(name, ".", getStgValueName(port, true), "(", getBindToChannelName(port, value, true), ");");
  }
}

void CasWriter::dumpCalleeControlBindings() {
  LineEmitter o = out();
  const bool clocked = !isCombinationalOrZeroLat(mFsmd->getCdfg());
  for (fsmd::Fsmd *callee : mCallees) {
    const std::string name = instanceName(mInstanceNames, callee);
    if (hasReturnValue(callee)) {
      const unsigned n = isStructureRet(callee) ? GetNumReturnValue(callee) : 1;
      for (unsigned i = 0; i < n; ++i) {
        const int index = static_cast<int>(i);
        o.line(name, ".", getReturnPortName(callee, index), "(", returnSignal(callee, index), ");");
      }
    }
    if (isPipelinedFunction(callee))
      o.line(name, ".", getReadySignalName(), "(", controlSignal(callee, getReadySignalName()), ");");
    if (!isCombinationalOrZeroLat(callee->getCdfg())) {
      o.line(name, ".", getClkSignalName(), "(", getClkSignalName(), ");");
      o.line(name, ".", getStartSignalName(), "(", controlSignal(callee, getStartSignalName()), ");");
      o.line(name, ".", getDoneSignalName(), "(", controlSignal(callee, getDoneSignalName()), ");");
      o.line(name, ".", getResetSignalName(), "(", getResetSignalName(), ");");
    }
    if (hasVirtualClock(callee)) {
      if (clocked)
        o.line(name, ".qrv_virtual_clock(", getClkSignalName(), ");");
      else
        o.line(name, ".qrv_virtual_clock(qrv_virtual_clock);");
    }
  }
}

} // namespace fsmd
