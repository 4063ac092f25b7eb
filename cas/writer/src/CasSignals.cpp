// Internal signals and the channels that bind callee ports.
//
// Not printed yet: these members keep their place in the writer and print
// nothing until this piece is written.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

namespace fsmd {

std::string CasWriter::getBindToChannelName(fsmd::StgPort*, fsmd::StgValue*, bool) { return ""; }

void CasWriter::dumpInternalSignals() {}

} // namespace fsmd
