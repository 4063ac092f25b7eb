// Placeholders for the printers of calls of callee modules until they land:
// a function without callees never reaches them.
#include "fsmd/CasWriter.h"

namespace fsmd {

void CasWriter::dumpCallIssue(fsmd::Operation*) {}

bool CasWriter::dumpCallHandshake(fsmd::Operation*) { return true; }

void CasWriter::dumpCalleePortBindings() {}

void CasWriter::dumpCalleeControlBindings() {}

} // namespace fsmd
