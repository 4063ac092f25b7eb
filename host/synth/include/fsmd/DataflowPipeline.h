#pragma once

#include "fsmd/BuilderMade.h"
#include "ssdm/BasicBlock.h"

#include <memory>
#include <vector>

namespace fsmd {

// A dataflow pipeline: states that the model runs as one case, and the
// loop they belong to.
class DataflowPipeline : BuilderMade {
public:
  int getId() const { return mId; }
  const std::vector<State *> &getStates() const { return mStates; }
  bool contains(const State *s) const;
  // The loop; its basic block is the one whose terminator closes it.
  const ssdm::Loop *getLoop() const { return mLoop.get(); }

private:
  friend struct synth::detail::Build;
  DataflowPipeline() = default;

  int mId = 0;
  std::vector<State *> mStates;
  std::unique_ptr<ssdm::Loop> mLoop;
};

} // namespace fsmd
