#pragma once

#include "fsmd/StgValue.h"
#include "ssdm/Node.h"

#include <string>
#include <vector>

namespace ssdm {
class Predicate;
} // namespace ssdm

namespace fsmd {

class State;

// One state's share of an IR node. A node that spans several states has
// one operation per state; the step counts down from the span in the
// issuing state to 1 in the completing state. Operands are read in the
// issuing state; the completing operation is the source of the dataflows.
class Operation : public StgValue {
public:
  static bool classof(const StgValue *v) { return v->getKind() == KindOperation; }

  // Inline: the writer asks for these several times per operation.
  ssdm::Node *getNode() const { return static_cast<ssdm::Node *>(getSsdmObj()); }
  unsigned getOpcode() const { return getNode()->getOpcode(); }
  State *getState() const { return mState; }
  ssdm::Predicate *getPredicate() const { return mPredicate; }
  int getSpan() const { return mSpan; }
  int getStep() const { return mStep; }

  // Operands in node order; null for operand 0 of a call-like node (the
  // called function or intrinsic).
  unsigned getOprdNum() const { return static_cast<unsigned>(mOperands.size()); }
  StgValue *getOprd(unsigned i) const { return i < mOperands.size() ? mOperands[i] : nullptr; }

  // The called function of a call; null otherwise.
  Fsmd *getDownStg() const { return mCallee; }

  // Per-state operations of the terminators that select this phi's
  // incoming values, in incoming order; empty for other operations.
  std::vector<Operation *> getPhiControlOpVec() const;

  // Source variable name (for debug traces); may be empty.
  const std::string &getVarName() const { return mVarName; }
  bool isSsdmSpec() const;
  bool isScalarAlloca() const;
  bool isComparator() const;

  // Dataflows that enter the operation (only the issuing operation has them).
  const std::vector<Dataflow *> &getInDataflows() const { return mInDataflows; }

protected:
  friend struct synth::detail::Build;
  Operation(int id, ssdm::Node *node, Fsmd *fsmd);

private:
  State *mState = nullptr;
  ssdm::Predicate *mPredicate = nullptr;
  int mSpan = 1;
  int mStep = 1;
  std::vector<StgValue *> mOperands;
  Fsmd *mCallee = nullptr;
  std::string mVarName;
  std::vector<Dataflow *> mInDataflows;
  std::vector<Operation *> mPhiControls;
};

// The operation of a phi node.
class StgOpPhi : public Operation {
public:
  static bool classof(const StgValue *v);
  // State of the terminator that selects the value flowing in on df; null
  // when df does not enter this phi.
  State *getControlState(const Dataflow *df) const;

private:
  friend struct synth::detail::Build;
  using Operation::Operation;
};

} // namespace fsmd
