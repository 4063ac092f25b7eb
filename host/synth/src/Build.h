#pragma once

// The builder's working state. Private to the library.

#include "DesignStorage.h"

#include "synth/Design.h"
#include "synth/DesignError.h"
#include "synth/DesignSpec.h"

#include <llvm/ADT/APInt.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace llvm {
class GlobalVariable;
class Function;
} // namespace llvm

namespace synth::detail {

struct Build {
  Build(std::string designName);

  std::unique_ptr<Design> design;
  DesignStorage &store;

  DesignOptions options;
  std::vector<GlobalSpec> globalSpecs;
  std::vector<FunctionSpec> functionSpecs;
  std::optional<std::string> topName;
  std::string topWhere = "top";
  bool spent = false;

  struct GlobalInfo {
    const GlobalSpec *spec = nullptr;
    llvm::GlobalVariable *variable = nullptr;
  };
  std::map<std::string, GlobalInfo> globals;
  std::map<std::string, fsmd::Fsmd *> functionsByName;
  std::map<unsigned, ssdm::Cdfg *> intrinsics;
  // The place of each call's node, for messages about the call graph.
  std::map<const ssdm::Node *, std::string> opPlaces;
  ssdm::Predicate *truePredicate = nullptr;
  ssdm::Predicate *falsePredicate = nullptr;

  // Per function while its body is built.
  struct Scope {
    const FunctionSpec *spec = nullptr;
    fsmd::Fsmd *fsmd = nullptr;
    ssdm::Cdfg *cdfg = nullptr;
    std::string where;
    std::unordered_map<std::string, ssdm::SsdmObj *> symbols;
    std::unordered_map<std::string, ssdm::BasicBlock *> blocks;
    std::map<std::pair<ssdm::Type *, std::string>, ssdm::Constant *> constants;
    std::map<std::pair<ssdm::SsdmObj *, unsigned>, ssdm::Constant *> elements;
    // The node of each op spec, in spec order.
    std::vector<std::pair<const OpSpec *, ssdm::Node *>> nodes;
  };

  std::unique_ptr<Design> run();

  // DesignBuilder.cpp
  static int nextId();
  void buildGlobals();
  void buildShells();
  void chooseTop();
  void refuseRecursion();
  void registerModels();

  // BuildFunction.cpp
  void buildBody(Scope &sc);
  void buildPorts(Scope &sc);
  void buildStates(Scope &sc);
  void buildBlocks(Scope &sc);
  void buildNodes(Scope &sc);
  void wireNode(Scope &sc, const OpSpec &spec, ssdm::Node *node);
  ssdm::SsdmObj *resolve(Scope &sc, const ValueRef &ref, const std::string &where);
  ssdm::Predicate *makePredicate(Scope &sc, const PredicateSpec &spec, const std::string &where);
  ssdm::Edge *addEdge(ssdm::SsdmObj *source, ssdm::Node *sink, unsigned index, bool inPreds);
  ssdm::Cdfg *intrinsic(unsigned opcode);

  // BuildDerive.cpp
  void deriveDataflows(Scope &sc);
  void deriveTransitions(Scope &sc);
  void derivePipelines(Scope &sc);
  // BuildPipelineEdges.cpp
  void refusePipelineTransitions(Scope &sc);
  void deriveDfPipelines(Scope &sc);
  void deriveDfChannels(Scope &sc);
  fsmd::Dataflow *addDataflow(Scope &sc, fsmd::StgValue *source, fsmd::Operation *sink, ssdm::Edge *edge);
  fsmd::State *stateAt(Scope &sc, unsigned number, const std::string &where);

  // Numbers and initializers.
  static llvm::APInt toAPInt(const Number &n, ssdm::Type *type, const std::string &where);
  void setInit(ssdm::SsdmObj *obj, const std::vector<Number> &init, const std::string &where);

  template <typename L, typename T> static T *keep(std::vector<std::unique_ptr<L>> &list, T *object) {
    list.emplace_back(object);
    return object;
  }
};

// `where` when given, otherwise the fallback naming the place by names.
std::string place(const std::string &where, const std::string &fallback);

// The same for the places of the many operations and operands: the
// fallback is spelt only when there is no `where`.
template <class Spell> std::string placeOr(const std::string &where, Spell spell) {
  return where.empty() ? spell() : where;
}

} // namespace synth::detail
