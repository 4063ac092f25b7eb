// The transitions a pipeline's model can take: the model runs a pipeline's
// states one depth after the other in the slots of its iterations, loops
// from its last state back to its head, enters it at its head and leaves
// it from its exit state. Any other transition that touches a pipeline
// would be dropped from the model, so it is refused at its place.
#include "Build.h"

#include <string>

namespace synth::detail {

namespace {

struct Edge {
  unsigned from, to; // 1-based
  std::string where;
};

// The depth of s in p, or -1.
int depthIn(const fsmd::Pipeline *p, const fsmd::State *s) {
  const std::vector<fsmd::State *> &states = p->getStates();
  for (std::size_t d = 0; d < states.size(); ++d)
    if (states[d] == s)
      return static_cast<int>(d);
  return -1;
}

} // namespace

void Build::refusePipelineTransitions(Scope &sc) {
  const std::vector<fsmd::State *> &states = sc.fsmd->mStates;
  std::vector<Edge> edges;
  if (sc.spec->transitions) {
    for (std::size_t i = 0; i < sc.spec->transitions->size(); ++i) {
      const TransitionSpec &t = (*sc.spec->transitions)[i];
      edges.push_back({t.from, t.to, place(t.where, sc.where + " transition " + std::to_string(i))});
    }
  } else {
    for (unsigned n = 1; n < states.size(); ++n)
      edges.push_back({n, n + 1, sc.where});
  }
  auto pipelineOf = [&](fsmd::State *s) -> fsmd::Pipeline * {
    auto found = sc.fsmd->mStatePipeline.find(s);
    return found == sc.fsmd->mStatePipeline.end() ? nullptr : found->second;
  };
  auto name = [](const fsmd::Pipeline *p) { return "pipeline " + std::to_string(p->getId()); };
  for (const Edge &e : edges) {
    if (e.from < 1 || e.to < 1 || e.from > states.size() || e.to > states.size())
      continue;
    fsmd::State *from = states[e.from - 1];
    fsmd::State *to = states[e.to - 1];
    fsmd::Pipeline *out = pipelineOf(from);
    fsmd::Pipeline *in = pipelineOf(to);
    const std::string step =
        "the transition from state " + std::to_string(e.from) + " to state " + std::to_string(e.to);
    if (out && out == in) {
      const int d = depthIn(out, from), target = depthIn(out, to);
      const bool last = d + 1 == static_cast<int>(out->getStates().size());
      if (target == d + 1 || (target == 0 && last))
        continue;
      throw DesignError(e.where, step + " goes from depth " + std::to_string(d) + " to depth " +
                                     std::to_string(target) + " of " + name(out) +
                                     "; a model runs a pipeline's states one depth after the other and "
                                     "goes back to its head only from its last state");
    }
    if (out && from != out->getExitState())
      throw DesignError(e.where, step + " leaves " + name(out) + " from depth " + std::to_string(depthIn(out, from)) +
                                     ", not from its exit state; a model leaves a pipeline only from its exit state");
    if (in && to != in->getStates().front())
      throw DesignError(e.where, step + " enters " + name(in) + " at depth " + std::to_string(depthIn(in, to)) +
                                     "; a model enters a pipeline only at its head");
  }
}

} // namespace synth::detail
