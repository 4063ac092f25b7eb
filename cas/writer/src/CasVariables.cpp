// Variable definitions from the attribute tables.
//
// Not printed yet: these members keep their place in the writer and print
// nothing until this piece is written.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

namespace fsmd {

std::string CasWriter::getDefinition(fsmd::StgValue*, const OperationAttribute&) { return ""; }

void CasWriter::dumpVariables(bool) {}

} // namespace fsmd
