#pragma once

#include "fsmd/BuilderMade.h"
#include "fsmd/Operation.h"

namespace ssdm {
class Edge;
}

namespace fsmd {

// The flow of one value into one use: from the value (for an operation, its
// completing per-state operation) to the issuing operation of the user.
class Dataflow : BuilderMade {
public:
  StgValue *getSource() const { return mSource; }
  // The source when it is an operation; null for a port or constant.
  Operation *getSourceOp() const {
    return mSource && mSource->isOperation() ? static_cast<Operation *>(mSource) : nullptr;
  }
  // The user; null when the value leaves the function.
  Operation *getSinkOp() const { return mSink; }
  // The state where the value is read.
  State *getUseState() const { return mUseState; }
  // A control flow: a terminator selecting a phi's incoming value.
  bool isControlFlow() const;
  ssdm::Edge *getEdge() const { return mEdge; }

private:
  friend struct synth::detail::Build;
  Dataflow() = default;

  StgValue *mSource = nullptr;
  Operation *mSink = nullptr;
  State *mUseState = nullptr;
  ssdm::Edge *mEdge = nullptr;
};

} // namespace fsmd
