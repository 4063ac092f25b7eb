// Memory and interface operation printers.
//
// Not printed yet: these members keep their place in the writer and print
// nothing until this piece is written.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

namespace fsmd {

void CasWriter::dumpMemoryOperation(fsmd::Operation*) {}

void CasWriter::dumpSsdmOpOperation(fsmd::Operation*) {}

std::string CasWriter::getAddressString(fsmd::StgValue*, int, bool, std::string, bool& isAccessCall,
                                        std::string&, std::string&) {
    isAccessCall = false;
    return "";
}

} // namespace fsmd
