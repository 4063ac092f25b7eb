// Dataflow pipelines and ping-pong ports.
//
// Not printed yet: these members keep their place in the writer and print
// nothing until this piece is written.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

namespace fsmd {

std::string CasWriter::getDfPortGuardCondition(fsmd::StgPort*) { return ""; }

std::string CasWriter::getDfPipelineCondition() { return ""; }

std::string CasWriter::getDfPortPostProcessing(fsmd::StgPort*) { return ""; }

void CasWriter::dumpDfPortsPostProcessing() {}

void CasWriter::dumpDfPipelines() {}

void CasWriter::dumpDfPipeline(fsmd::DataflowPipeline*) {}

} // namespace fsmd
