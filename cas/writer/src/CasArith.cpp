// Arithmetic, comparison and cast printers.
//
// Not printed yet: these members keep their place in the writer and print
// nothing until this piece is written.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

namespace fsmd {

void CasWriter::dumpBinaryOperation(fsmd::Operation*, const char*) {}

void CasWriter::dumpCastOperation(fsmd::Operation*) {}

void CasWriter::dumpOtherOperation(fsmd::Operation*) {}

void CasWriter::dumpExtraOperation(fsmd::Operation*) {}

void CasWriter::writeHelperFunctions() {}

std::string CasWriter::getCmpPredicateName(unsigned) { return ""; }

} // namespace fsmd
