// Ports of the module: interface ports, return ports and handshake.
//
// Not printed yet: these members keep their place in the writer and print
// nothing until this piece is written.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

namespace fsmd {

void CasWriter::dumpPorts() {}

void CasWriter::dumpPort(ssdm::Port*) {}

} // namespace fsmd
