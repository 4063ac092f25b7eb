#pragma once

#include "fsmd/State.h"

#include <vector>

namespace fsmd {

// A pipelined loop (or a pipelined function body). Its states are listed in
// depth order; the state at depth d belongs to iteration slot d / II at
// stage d % II, and up to ceil(states / II) iterations overlap.
class Pipeline {
public:
  Pipeline(const Pipeline &) = delete;
  Pipeline &operator=(const Pipeline &) = delete;

  int getId() const { return mId; }
  unsigned getII() const { return mII; }
  unsigned getNumIterations() const { return mNumIterations; }
  unsigned getNumStates() const { return static_cast<unsigned>(mStates.size()); }
  const std::vector<State *> &getStates() const { return mStates; }
  bool contains(const State *s) const;

  // Null when d is out of range.
  State *getStateByDepth(unsigned d) const { return d < mStates.size() ? mStates[d] : nullptr; }
  // Depth of s; -1 when s is not in the pipeline.
  int getStateDepth(const State *s) const;
  // Null where slot it has no state at stage.
  State *getState(unsigned it, unsigned stage) const;
  int getStateIteration(const State *s) const;
  int getStateStage(const State *s) const;

  State *getHeadState() const { return mStates.empty() ? nullptr : mStates.front(); }
  // The state whose transitions leave the pipeline; null when none does.
  State *getExitState() const { return mExitState; }
  // The exit state's transitions whose target lies outside the pipeline.
  const std::vector<Transition> &getExitTransitions() const { return mExitTransitions; }

private:
  friend struct synth::detail::Build;
  Pipeline() = default;

  int mId = 0;
  unsigned mII = 1;
  unsigned mNumIterations = 0;
  std::vector<State *> mStates;
  State *mExitState = nullptr;
  std::vector<Transition> mExitTransitions;
};

} // namespace fsmd
