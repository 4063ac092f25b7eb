/*
 * Turns one function's specs into the links between its states and operations: dataflows, state
 * transitions, pipelines, dataflow pipelines and channels. The steps work on a shared Scope, whose
 * nodes, blocks, symbols and states must already exist. New objects go into the design's store
 * through keep, which owns them, while the Fsmd and the objects themselves hold plain pointers.
 * Order matters: pipelines find their exits by reading the transitions, and dataflow pipelines
 * check the states already claimed by pipelines. A malformed spec ends the work with a DesignError
 * naming the place.
 */
#include "Build.h"

#include "ssdm/Predicate.h"

#include <llvm/Support/Casting.h>

#include <algorithm>

#include <set>

namespace synth::detail {

namespace {

// A basic block on which a dataflow pipeline's loop closes.
class BlockLoop : public ssdm::Loop {
public:
  explicit BlockLoop(ssdm::BasicBlock *block) : mBlock(block) {}
  ssdm::BasicBlock *getBasicBlock() const override { return mBlock; }

private:
  // Borrowed: the loop refers to the block and does not delete it.
  ssdm::BasicBlock *mBlock;
};

} // namespace

// Links a value to one use and records the link at the source, at the sink and in the function, so
// it can be walked from either end. The source must not be null. A null sink gives a dataflow with
// no use state, and a null edge marks a use that is not an operand.
fsmd::Dataflow *Build::addDataflow(Scope &sc, fsmd::StgValue *source, fsmd::Operation *sink, ssdm::Edge *edge) {
  auto *df = keep(store.dataflows, new fsmd::Dataflow());
  df->mSource = source;
  df->mSink = sink;
  df->mUseState = sink ? sink->getState() : nullptr;
  df->mEdge = edge;
  source->mOutDataflows.push_back(df);
  if (sink)
    sink->mInDataflows.push_back(df);
  sc.fsmd->mDataflows.push_back(df);
  return df;
}

// Spec state numbers start at 1, the vector at 0: with three states, 3 gives mStates[2], while 0
// and 4 are refused.
fsmd::State *Build::stateAt(Scope &sc, unsigned number, const std::string &where) {
  if (number < 1 || number > sc.fsmd->mStates.size())
    throw DesignError(where, "state " + std::to_string(number) + " is not one of 1 to " +
                                 std::to_string(sc.fsmd->mStates.size()));
  return sc.fsmd->mStates[number - 1];
}

void Build::deriveDataflows(Scope &sc) {
  for (auto &[spec, node] : sc.nodes) {
    // A node spanning several states has one operation per state; the first stands for the issue,
    // where operands are read, so its state becomes the use state.
    fsmd::Operation *sink = sc.fsmd->getOpVec(node).front();
    for (ssdm::Edge *e : node->getPreds()) {
      ssdm::SsdmObj *src = e->getSource();
      fsmd::StgValue *source = nullptr;
      if (auto *n = llvm::dyn_cast<ssdm::Node>(src))
        source = sc.fsmd->getFinalOperation(n); // the value exists once the source completes
      else
        source = fsmd::Fsmd::getStgValue(src);
      if (!source)
        continue; // the called function or intrinsic
      addDataflow(sc, source, sink, e);
    }
    // A guard reads its nodes where the guarded operation issues, as an
    // operand does; a node read only by guards is a value all the same.
    if (const ssdm::Predicate *pred = sink->getPredicate()) {
      // Nodes this guard has already read. A node named by several literals or products gives a
      // single guard dataflow, though it may have an operand dataflow as well.
      std::vector<const ssdm::Node *> read;
      for (auto it = pred->begin(); it != pred->end(); ++it)
        for (const ssdm::Predicate::Literal &lit : *it) {
          auto *n = llvm::dyn_cast_or_null<ssdm::Node>(lit->first);
          if (!n || std::find(read.begin(), read.end(), n) != read.end())
            continue;
          read.push_back(n);
          if (fsmd::Operation *source = sc.fsmd->getFinalOperation(n))
            addDataflow(sc, source, sink, nullptr);
        }
    }

    if (node->getOpcode() != ssdm::opc::PHI)
      continue;
    // Incoming values: back edges and the terminators that select them.
    std::vector<fsmd::Operation *> controls;
    for (unsigned i = 0; i < node->getNumIncomings(); ++i) {
      ssdm::BasicBlock *from = node->getIncomingBblk(i);
      // An incoming block at or after the phi's own block closes a loop. For a phi in block 1, a
      // value from block 0 is a forward edge, while one from block 2, or from block 1 itself, is a
      // back edge.
      node->getIncomingEdge(i)->mBackEdge = from->getIndex() >= node->getBasicBlock()->getIndex();
      ssdm::Node *term = from->getTerminator();
      if (!term)
        continue;
      // Several incoming values may share a terminator; it still gets one control edge and one
      // dataflow.
      bool seen = false;
      for (fsmd::Operation *c : controls)
        seen = seen || c->getNode() == term;
      if (seen)
        continue;
      // Takes in the terminator's operations for all its states, while the control dataflow below
      // starts from the final one only.
      for (fsmd::Operation *c : sc.fsmd->getOpVec(term))
        controls.push_back(c);
      ssdm::Edge *control = addEdge(term, node, 0, false);
      control->mControl = true;
      control->mBackEdge = from->getIndex() >= node->getBasicBlock()->getIndex();
      addDataflow(sc, sc.fsmd->getFinalOperation(term), sink, control);
    }
    for (fsmd::Operation *op : sc.fsmd->getOpVec(node))
      op->mPhiControls = controls;
  }
}

void Build::deriveTransitions(Scope &sc) {
  auto &states = sc.fsmd->mStates;
  if (!sc.spec->transitions) {
    // Chains the states: three states give 1 to 2 and 2 to 3. Writing i + 1 on the left keeps the
    // unsigned bound from wrapping when there are no states.
    for (std::size_t i = 0; i + 1 < states.size(); ++i)
      states[i]->mTransitions.emplace_back(states[i + 1], truePredicate);
    return;
  }
  // A list that is present but empty lands here and adds no transition, unlike an absent one,
  // which gives the chain.
  for (std::size_t i = 0; i < sc.spec->transitions->size(); ++i) {
    const TransitionSpec &t = (*sc.spec->transitions)[i];
    std::string where = place(t.where, sc.where + " transition " + std::to_string(i));
    fsmd::State *from = stateAt(sc, t.from, where);
    fsmd::State *to = stateAt(sc, t.to, where);
    from->mTransitions.emplace_back(to, makePredicate(sc, t.predicate, where));
  }
}

void Build::derivePipelines(Scope &sc) {
  // A copy, so that the whole-body pipeline can be added without changing the function's spec.
  std::vector<PipelineSpec> specs = sc.spec->pipelines;
  if (sc.spec->pipelined && specs.empty()) {
    // A pipelined function is one pipeline over its whole body.
    PipelineSpec whole;
    for (unsigned n = 1; n <= sc.fsmd->mStates.size(); ++n)
      whole.states.push_back(n);
    whole.ii = sc.spec->ii;
    whole.where = sc.where;
    specs.push_back(whole);
  }
  if (sc.spec->ii < 1)
    throw DesignError(sc.where, "the initiation interval must be at least 1");

  for (std::size_t i = 0; i < specs.size(); ++i) {
    const PipelineSpec &ps = specs[i];
    std::string where = place(ps.where, sc.where + " pipeline " + std::to_string(i));
    if (ps.states.empty())
      throw DesignError(where, "a pipeline needs at least one state");
    if (ps.ii < 1)
      throw DesignError(where, "the initiation interval must be at least 1");

    auto *p = keep(store.pipelines, new fsmd::Pipeline());
    p->mId = static_cast<int>(i);
    p->mII = ps.ii;
    for (unsigned number : ps.states) {
      fsmd::State *s = stateAt(sc, number, where);
      // Also catches a state listed twice in the same pipeline. As states are therefore distinct,
      // comparing counts at the end is enough to prove that a pipeline covers the whole body.
      if (sc.fsmd->mStatePipeline.count(s))
        throw DesignError(where, "state " + std::to_string(number) + " is already in a pipeline");
      sc.fsmd->mStatePipeline[s] = p;
      p->mStates.push_back(s);
    }
    unsigned n = static_cast<unsigned>(p->mStates.size());
    // Depth divided by the interval, rounded up: 5 states at interval 2 give (5 + 2 - 1) / 2 = 3
    // overlapping iterations. The check above keeps the divisor from being zero.
    p->mNumIterations = (n + p->mII - 1) / p->mII;

    // The exit: the given state, or the shallowest one with a transition
    // that leaves the pipeline.
    if (ps.exitState) {
      fsmd::State *exit = stateAt(sc, *ps.exitState, where + " exit");
      if (!p->contains(exit))
        throw DesignError(where + " exit", "the exit state is not in the pipeline");
      p->mExitState = exit;
    } else {
      // Relies on the spec listing states in depth order. When no transition leaves, no exit is
      // chosen and the list of exit transitions stays empty.
      for (fsmd::State *s : p->mStates) {
        for (const fsmd::Transition &t : s->getTransitions())
          if (!p->contains(t.getTarget()))
            p->mExitState = s;
        if (p->mExitState)
          break;
      }
    }
    // Keeps just the exit state's transitions that leave the pipeline; those leaving from other
    // states are not collected.
    if (p->mExitState)
      for (const fsmd::Transition &t : p->mExitState->getTransitions())
        if (!p->contains(t.getTarget()))
          p->mExitTransitions.push_back(t);
    sc.fsmd->mPipelines.push_back(p);
  }
  if (sc.spec->pipelined && sc.fsmd->mPipelines.empty())
    throw DesignError(sc.where, "a pipelined function needs a pipeline");
  // The model of a pipelined function runs its whole body in the slots of
  // one pipeline: a state outside it, or a second pipeline, would never
  // see the calls that the slots take.
  if (sc.spec->pipelined &&
      (sc.fsmd->mPipelines.size() != 1 || sc.fsmd->mPipelines.front()->getNumStates() != sc.fsmd->mStates.size()))
    throw DesignError(sc.where, "a pipelined function is one pipeline over all its states");
}

void Build::deriveDfPipelines(Scope &sc) {
  for (std::size_t i = 0; i < sc.spec->dfPipelines.size(); ++i) {
    const DfPipelineSpec &ds = sc.spec->dfPipelines[i];
    std::string where = place(ds.where, sc.where + " dataflow pipeline " + std::to_string(i));
    if (ds.states.empty())
      throw DesignError(where, "a dataflow pipeline needs at least one state");
    auto block = sc.blocks.find(ds.loopBlock);
    if (block == sc.blocks.end())
      throw DesignError(where, "no block named '" + ds.loopBlock + "'");

    auto *dp = keep(store.dfPipelines, new fsmd::DataflowPipeline());
    dp->mId = static_cast<int>(i);
    dp->mLoop = std::make_unique<BlockLoop>(block->second);
    for (unsigned number : ds.states) {
      fsmd::State *s = stateAt(sc, number, where);
      // Looks in both maps, so a state belongs to at most one pipeline of either kind. This needs
      // derivePipelines to have run first.
      if (sc.fsmd->mStateDfPipeline.count(s) || sc.fsmd->mStatePipeline.count(s))
        throw DesignError(where, "state " + std::to_string(number) + " is already in a pipeline");
      sc.fsmd->mStateDfPipeline[s] = dp;
      dp->mStates.push_back(s);
    }
    sc.fsmd->mDfPipelines.push_back(dp);
  }
}

void Build::deriveDfChannels(Scope &sc) {
  for (std::size_t i = 0; i < sc.spec->dfChannels.size(); ++i) {
    const DfChannelSpec &cs = sc.spec->dfChannels[i];
    std::string where = place(cs.where, sc.where + " dataflow channel " + std::to_string(i));
    auto it = sc.symbols.find(cs.value);
    if (it == sc.symbols.end())
      throw DesignError(where, "no value named '" + cs.value + "'");
    // Keyed by the object rather than its name, so each value has at most one channel.
    if (sc.fsmd->mChannelOf.count(it->second))
      throw DesignError(where, "'" + cs.value + "' already has a dataflow channel");
    auto *ch = keep(store.dfChannels, new fsmd::DfChannel(it->second, cs.depth));
    sc.fsmd->mDfChannels.push_back(ch);
    sc.fsmd->mChannelOf[it->second] = ch;
  }
}

} // namespace synth::detail
