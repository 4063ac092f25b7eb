// Operand and value naming.
//
// Not printed yet: these members keep their place in the writer and print
// nothing until this piece is written.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

namespace fsmd {

std::string CasWriter::genSignedTemp(fsmd::StgValue*) { return ""; }

std::string CasWriter::genUnsignedTemp(fsmd::StgValue*) { return ""; }

std::string CasWriter::getConstStgValueName(ssdm::Constant*, bool, const std::string*) { return ""; }

std::string CasWriter::getStgValueName(fsmd::StgValue*, bool, const std::string*) { return ""; }

std::string CasWriter::getOpndName(fsmd::StgValue*, int) { return ""; }

std::string CasWriter::getProductString(const ssdm::Predicate::Literal&) { return ""; }

void CasWriter::dumpPredicate(ssdm::Predicate*) {}

void CasWriter::dumpFetchReturnValue(fsmd::Operation*) {}

std::string CasWriter::getPhiNodeName(fsmd::StgValue*, fsmd::Operation*, bool) { return ""; }

void CasWriter::dumpFetchPhiFromCopy(fsmd::Operation*) {}

std::string CasWriter::getGetResultDstName(fsmd::Operation*, unsigned) { return ""; }

} // namespace fsmd
