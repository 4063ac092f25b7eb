// State machine and main thread.
//
// Not printed yet: these members keep their place in the writer and print
// nothing until this piece is written.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

namespace fsmd {

void CasWriter::dumpMainThread() {}

void CasWriter::dumpStates() {}

void CasWriter::dumpState(fsmd::State*) {}

void CasWriter::dumpStateOperations(fsmd::State*, bool (*)(fsmd::Operation*)) {}

void CasWriter::dumpDebug(fsmd::State*) {}

} // namespace fsmd
