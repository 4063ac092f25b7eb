#pragma once

#include "fsmd/StgValue.h"

#include <string>
#include <vector>

namespace ssdm {
class Predicate;
}

namespace fsmd {

class Operation;
class State;

// An outgoing transition of a state.
class Transition {
public:
  Transition(State *target, ssdm::Predicate *predicate) : mTarget(target), mPredicate(predicate) {}
  State *getTarget() const { return mTarget; }
  ssdm::Predicate *getPredicate() const { return mPredicate; }

private:
  State *mTarget;
  ssdm::Predicate *mPredicate;
};

// A state of the scheduled function. States are named "stg_" + their
// 1-based position in the function's state list.
class State : public StgValue {
public:
  static bool classof(const StgValue *v) { return v->getKind() == KindState; }

  const std::string &getStateName() const { return mName; }
  // 1-based position in the function's state list.
  unsigned getNumber() const { return mNumber; }
  // The state's operations in id order.
  const std::vector<Operation *> &getOperations() const { return mOps; }
  const std::vector<Transition> &getTransitions() const { return mTransitions; }

  void print(llvm::raw_ostream &os) const override;

private:
  friend struct synth::detail::Build;
  friend class StgValue;
  State(int id, Fsmd *fsmd, unsigned number);

  std::string mName;
  unsigned mNumber;
  std::vector<Operation *> mOps;
  std::vector<Transition> mTransitions;
};

} // namespace fsmd
