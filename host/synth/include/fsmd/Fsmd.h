#pragma once

#include "fsmd/Dataflow.h"
#include "fsmd/DataflowPipeline.h"
#include "fsmd/Operation.h"
#include "fsmd/Pipeline.h"
#include "fsmd/State.h"
#include "fsmd/StgValue.h"

#include <llvm/ADT/DenseMap.h>

#include <vector>

namespace ssdm {
class Cdfg;
class Node;
class SsdmObj;
} // namespace ssdm

namespace fsmd {

// A dataflow channel that the function holds for an IR object, with the
// depth the scheduler chose.
class DfChannel {
public:
  DfChannel(ssdm::SsdmObj *obj, unsigned depth) : mObj(obj), mDepth(depth) {}
  ssdm::SsdmObj *getSsdmObj() const { return mObj; }
  unsigned getDepth() const { return mDepth; }

private:
  ssdm::SsdmObj *mObj;
  unsigned mDepth;
};

// A scheduled function: a finite-state machine with datapath over the
// graph of one function. All lists are in build order (ids ascending).
class Fsmd {
public:
  Fsmd(const Fsmd &) = delete;
  Fsmd &operator=(const Fsmd &) = delete;

  ssdm::Cdfg *getCdfg() const { return mCdfg; }
  const std::string &getName() const;

  const std::vector<State *> &getStates() const { return mStates; }
  const std::vector<Operation *> &getOperations() const { return mOps; }
  const std::vector<StgPort *> &getPorts() const { return mPorts; }
  const std::vector<StgConst *> &getConstants() const { return mConsts; }
  const std::vector<Dataflow *> &getDataflows() const { return mDataflows; }
  const std::vector<Pipeline *> &getPipelines() const { return mPipelines; }
  const std::vector<DataflowPipeline *> &getDfPipelines() const { return mDfPipelines; }
  const std::vector<DfChannel *> &getDfChannels() const { return mDfChannels; }

  // The pipeline or dataflow pipeline that holds s; null when none.
  Pipeline *getPipeline(const State *s) const;
  DataflowPipeline *getDfPipeline(const State *s) const;

  // All per-state operations of a node, issuing first; empty for a node of
  // another function.
  const std::vector<Operation *> &getOpVec(const ssdm::Node *node) const;
  // The completing operation (step 1) of a node; null for a foreign node.
  Operation *getFinalOperation(const ssdm::Node *node) const;
  // The function's dataflow channel for obj; null when it has none.
  DfChannel *getDfChannel(const ssdm::SsdmObj *obj) const;

  // The value over an IR object: a port, a constant, or the issuing
  // operation of a node; null for a function graph.
  static StgValue *getStgValue(const ssdm::SsdmObj *obj);

private:
  friend struct synth::detail::Build;
  Fsmd() = default;

  ssdm::Cdfg *mCdfg = nullptr;
  std::vector<State *> mStates;
  std::vector<Operation *> mOps;
  std::vector<StgPort *> mPorts;
  std::vector<StgConst *> mConsts;
  std::vector<Dataflow *> mDataflows;
  std::vector<Pipeline *> mPipelines;
  std::vector<DataflowPipeline *> mDfPipelines;
  std::vector<DfChannel *> mDfChannels;
  llvm::DenseMap<const State *, Pipeline *> mStatePipeline;
  llvm::DenseMap<const State *, DataflowPipeline *> mStateDfPipeline;
  llvm::DenseMap<const ssdm::Node *, std::vector<Operation *>> mOpVecs;
  llvm::DenseMap<const ssdm::SsdmObj *, DfChannel *> mChannelOf;
};

} // namespace fsmd
