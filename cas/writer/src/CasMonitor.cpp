// FIFO-deadlock monitor of a monitored top function.
//
// Not printed yet: these members keep their place in the writer and print
// nothing until this piece is written.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

namespace fsmd {

void CasWriter::dumpMonitorVariables() {}

void CasWriter::dumpMonitor() {}

} // namespace fsmd
