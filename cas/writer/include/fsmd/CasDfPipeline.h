// Questions the dataflow-pipeline printer asks of an operation or a
// dataflow pipeline; exported for the compiler's own use as well.
#pragma once

#include "fsmd/CasExport.h"

namespace fsmd {

class DataflowPipeline;
class Operation;

// op's state is the last state of its dataflow pipeline; false outside one.
FSMD_EXPORT bool isCallInDfLastState(fsmd::Operation *op);
// The pipeline's loop block ends in a branch to itself alone.
FSMD_EXPORT bool isDfOnInfinitLoop(fsmd::DataflowPipeline *dp);
// op is printed in its dataflow pipeline's case: every operation outside a
// dataflow pipeline and every non-call, a call in its issuing state, and
// the later steps of a call only in the last state of a pipeline whose
// loop ends.
FSMD_EXPORT bool isFirstStageOpInDfPipeline(fsmd::Operation *op);

} // namespace fsmd
