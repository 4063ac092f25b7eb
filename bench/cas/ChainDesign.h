// A one-function design whose size is set by its operation count, for
// timing the model writer.
#pragma once

#include "synth/Design.h"

#include <memory>

namespace casbench {

// The top function `chain` with i32 ports a and b: numOps - 1 binary
// operations (add, sub, mul, and, or, xor in turn), each reading the one
// before it and b, then the return of the last; opsPerState operations to
// a state, so values cross state boundaries as a scheduled function's do.
// numOps counts the return; it must be at least 2.
std::unique_ptr<synth::Design> makeChainDesign(unsigned numOps, unsigned opsPerState);

} // namespace casbench
