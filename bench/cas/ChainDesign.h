// A one-function design whose size is set by its operation count, for
// timing the model writer.
#pragma once

#include "synth/Design.h"

#include <memory>

namespace casbench {

// The top function `chain` with i32 ports a and b: both ports read with
// ifread in state 1 (a_in, b_in), numOps - 3 binary operations (add, sub,
// mul, and, or, xor in turn), each reading the one before it (a_in first)
// and b_in, then the return of the last; opsPerState binary operations to
// a state, so values cross state boundaries as a scheduled function's do.
// numOps counts the reads and the return; it must be at least 4.
std::unique_ptr<synth::Design> makeChainDesign(unsigned numOps, unsigned opsPerState);

} // namespace casbench
