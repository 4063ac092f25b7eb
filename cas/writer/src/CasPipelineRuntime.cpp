// Pipeline runtime of the module and the idle slots of pipelined functions.
//
// Not printed yet: these members keep their place in the writer and print
// nothing until this piece is written.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

namespace fsmd {

void CasWriter::dumpPipelineHelpVars() {}

void CasWriter::dumpPipelineHelpFunc() {}

unsigned CasWriter::getPipelinedFuncIdleStateID() { return 0; }

void CasWriter::dumpPipelinedFuncIdleState(fsmd::Pipeline*, unsigned) {}

} // namespace fsmd
