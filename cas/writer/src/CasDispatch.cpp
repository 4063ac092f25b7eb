// Operation dispatch by opcode and control transfer.
//
// Not printed yet: these members keep their place in the writer and print
// nothing until this piece is written.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

namespace fsmd {

void CasWriter::dumpOperation(fsmd::Operation*) {}

void CasWriter::dumpOperationByType(fsmd::Operation*) {}

void CasWriter::dumpTermOperation(fsmd::Operation*) {}

void CasWriter::dumpSsdmSpecOperation(fsmd::Operation*) {}

} // namespace fsmd
