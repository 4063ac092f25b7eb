// FIFO write counters of the deadlock monitor: each monitored non-top model
// counts the writes on its output FIFO ports in counters that the top model
// reads through "header.cas.h".
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

#include <llvm/Support/Casting.h>

#include <algorithm>

namespace fsmd {

std::string CasWriter::getFifoCounterName(const std::string &className, const std::string &port) {
  // The counters of all models share one namespace. A port part without
  // "_cnt_" and not beginning with "cnt_" leaves the last "_cnt_" of the
  // counter as the one after the class, so no other class and port give
  // the same counter; any other port part is mapped, which never holds it.
  const bool plain = port.find("_cnt_") == std::string::npos && port.rfind("cnt_", 0) != 0;
  return className + "_cnt_" + (plain ? port : mappedValueName(port));
}

void CasWriter::dumpFifoWriteCount(fsmd::StgValue *fifo) {
  // Counters exist only for the output FIFO ports of a monitored non-top
  // function; a write of the top or into a channel of the model's own has
  // none to count on.
  if (mTop || !mMonitor)
    return;
  const auto *port = llvm::dyn_cast_or_null<fsmd::StgPort>(fifo);
  if (!port || port->getFsmd() != mFsmd || !port->getPort())
    return;
  const std::string &name = valueIdentifier(port);
  if (std::find(mOutFifoPorts.begin(), mOutFifoPorts.end(), name) == mOutFifoPorts.end())
    return;
  out().line("::qrv_cas_sim::", getFifoCounterName(mClassName, name), "++;");
}

bool CasWriter::hasDebugStream() const { return mDebug || (mTop && mMonitor); }

} // namespace fsmd
