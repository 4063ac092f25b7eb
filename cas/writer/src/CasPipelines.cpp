// Pipelined loops.
//
// Not printed yet: these members keep their place in the writer and print
// nothing until this piece is written.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

namespace fsmd {

void CasWriter::dumpPipelines() {}

void CasWriter::dumpPipeline(fsmd::Pipeline*) {}

void CasWriter::dumpPipelineIteration(fsmd::Pipeline*, unsigned) {}

void CasWriter::dumpPipelineState(fsmd::State*, fsmd::Pipeline*, unsigned, unsigned) {}

void CasWriter::dumpGuardCondition(fsmd::State*, fsmd::Pipeline*, unsigned, unsigned) {}

void CasWriter::dumpPostIterationProcessing(unsigned) {}

void CasWriter::dumpPhiNodesUpdateInPipeline(fsmd::State*) {}

void CasWriter::dumpCopyNodes(fsmd::Pipeline*) {}

void CasWriter::getDataflowOutFromPipeline(fsmd::Pipeline*) {}

void CasWriter::getPhiUsesInPipeline(fsmd::Operation*, std::vector<const fsmd::Operation*>&,
                                     std::vector<bool>&) {}

void CasWriter::updatePhiInPipeline(fsmd::Operation*, const std::vector<const fsmd::Operation*>&,
                                    const std::vector<bool>&) {}

} // namespace fsmd
