// Constructor and destructor of the module.
//
// Not printed yet: these members keep their place in the writer and print
// nothing until this piece is written.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

namespace fsmd {

void CasWriter::dumpCTOR() {}

void CasWriter::dumpDTOR() {}

void CasWriter::dumpConstArrays() {}

} // namespace fsmd
