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
  // The port part is cleaned as well: the counter is a C++ name in the
  // callee's model and in the top's, whatever the port is called.
  std::string portPart = port;
  formatString(portPart, true);
  return className + "_cnt_" + portPart;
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
  const std::string name = port->getPort()->getName();
  if (std::find(mOutFifoPorts.begin(), mOutFifoPorts.end(), name) == mOutFifoPorts.end())
    return;
  out().line("::qrv_cas_sim::", getFifoCounterName(mClassName, name), "++;");
}

bool CasWriter::hasDebugStream() const { return mDebug || (mTop && mMonitor); }

} // namespace fsmd
