#pragma once

#include "ssdm/Opcodes.h"
#include "ssdm/SsdmObj.h"

#include <vector>

namespace ssdm {

class BasicBlock;
class Cdfg;
class Edge;

// An instruction of a function graph.
class Node : public SsdmObj {
public:
  static bool classof(const SsdmObj *o) { return o->getObjKind() == ObjNode; }

  unsigned getOpcode() const { return mOpcode; }
  BasicBlock *getBasicBlock() const { return mBlock; }
  Cdfg *getCdfg() const { return mCdfg; }

  // Operand edges; getPred(i) is null when the node has no operand i.
  unsigned getNumPreds() const { return static_cast<unsigned>(mPreds.size()); }
  Edge *getPred(unsigned i) const { return i < mPreds.size() ? mPreds[i] : nullptr; }
  const std::vector<Edge *> &getPreds() const { return mPreds; }
  // Edges to the nodes that read this node, in use order.
  const std::vector<Edge *> &getOutEdges() const { return mOutEdges; }

  // Call: the called function graph.
  Cdfg *getCallee() const { return mCallee; }

  // Terminators: successor blocks, the condition edge (null for an
  // unconditional branch) and, for a switch, the case value of each branch
  // (null for the default branch).
  bool isTerminator() const { return isTerminatorOpcode(mOpcode); }
  unsigned getNumBranches() const { return static_cast<unsigned>(mBranches.size()); }
  BasicBlock *getBranch(unsigned i) const { return mBranches.at(i); }
  Edge *getCondition() const { return mCondition; }
  Edge *getCondValue(unsigned i) const { return i < mCondValues.size() ? mCondValues[i] : nullptr; }

  // Phi: incoming blocks and the edges of their values.
  unsigned getNumIncomings() const { return static_cast<unsigned>(mIncomingBlocks.size()); }
  BasicBlock *getIncomingBblk(unsigned i) const { return mIncomingBlocks.at(i); }
  Edge *getIncomingEdge(unsigned i) const { return mPreds.at(i); }

  // Compare predicate in LLVM numbering (ICmp, FCmp and the host compare).
  unsigned getCmpPredicate() const { return mCmpPredicate; }
  // Field index of an insertvalue / extractvalue node.
  unsigned getIVIIndex() const { return mFieldIndex; }
  unsigned getGRIIndex() const { return mFieldIndex; }

  // A GetElementPtr into an array: operand 1 is the leading zero index.
  bool isGetArrayAddress() const;
  // A store whose address is an element of an array.
  bool isArrayStore() const;
  // An array allocation (an Alloca of array type).
  bool isArrayAlloca() const;
  static bool isSsdmSpecIntrinsic(unsigned opcode);

private:
  friend struct synth::detail::Build;
  Node(std::string name, Type *type) : SsdmObj(ObjNode, std::move(name), type) {}

  unsigned mOpcode = 0;
  BasicBlock *mBlock = nullptr;
  Cdfg *mCdfg = nullptr;
  std::vector<Edge *> mPreds;
  std::vector<Edge *> mOutEdges;
  Cdfg *mCallee = nullptr;
  std::vector<BasicBlock *> mBranches;
  Edge *mCondition = nullptr;
  std::vector<Edge *> mCondValues;
  std::vector<BasicBlock *> mIncomingBlocks;
  unsigned mCmpPredicate = 0;
  unsigned mFieldIndex = 0;
};

} // namespace ssdm
