/*
 * Collects the specs of a design and turns them into a finished Design in one run. The
 * DesignBuilder methods only store what they are given; checks happen in Build::run, so errors
 * surface from build(). The run makes globals first, then an empty shell per function, then the
 * ports of each function and only then the bodies, because each stage looks up what the previous
 * one made. The call graph is examined last, and the functions are registered with the
 * process-wide synthesis manager.
 */
#include "synth/DesignBuilder.h"

#include "Build.h"

#include "tamsl/SynManager.h"

#include <llvm/IR/Constants.h>
#include <llvm/IR/DerivedTypes.h>
#include <llvm/IR/Function.h>
#include <llvm/IR/GlobalVariable.h>

#include <atomic>
#include <functional>
#include <set>

namespace synth {

DesignBuilder::DesignBuilder(std::string designName) : mBuild(std::make_unique<detail::Build>(std::move(designName))) {}

DesignBuilder::~DesignBuilder() = default;

TypeTable &DesignBuilder::types() { return *mBuild->store.types; }
void DesignBuilder::setOptions(const DesignOptions &options) { mBuild->options = options; }
void DesignBuilder::addGlobal(GlobalSpec spec) { mBuild->globalSpecs.push_back(std::move(spec)); }
void DesignBuilder::addFunction(FunctionSpec spec) { mBuild->functionSpecs.push_back(std::move(spec)); }
const std::vector<FunctionSpec> &DesignBuilder::functions() const { return mBuild->functionSpecs; }
void DesignBuilder::setTop(std::string name) { mBuild->topName = std::move(name); }
void DesignBuilder::setTop(std::string name, std::string where) {
  mBuild->topName = std::move(name);
  mBuild->topWhere = std::move(where);
}
std::unique_ptr<Design> DesignBuilder::build() { return mBuild->run(); }

namespace detail {

std::string place(const std::string &where, const std::string &fallback) { return where.empty() ? fallback : where; }

// The store is a reference into the design, so design must be declared before store in the class.
// The reference outlives the move in run only as long as the caller keeps the design.
Build::Build(std::string designName) : design(new Design()), store(*design->mStore) {
  design->mName = std::move(designName);
  store.module->setModuleIdentifier(design->mName);
}

int Build::nextId() {
  // One id space for the whole process: values of different functions and
  // designs never compare equal in the writer's tables.
  static std::atomic<int> counter{0};
  return counter.fetch_add(1);
}

std::unique_ptr<Design> Build::run() {
  if (spent)
    throw DesignError("", "the design builder has already built its design");
  // Set before the other checks, so a build that fails also uses up the builder.
  spent = true;
  if (functionSpecs.empty())
    throw DesignError("", "the design has no function");

  // A predicate is a list of alternatives, each a list of conditions. One empty alternative has
  // nothing to fail and is true; no alternatives at all is false.
  truePredicate = keep(store.predicates, new ssdm::Predicate());
  truePredicate->mProducts.emplace_back();
  falsePredicate = keep(store.predicates, new ssdm::Predicate());

  design->mOptions = options;
  buildGlobals();
  buildShells();
  // Every function's ports first: a call is checked against its callee's.
  std::vector<Scope> scopes(functionSpecs.size());
  // Function i of the design belongs to spec i, because buildShells adds one per spec in order.
  // registerModels depends on the same pairing.
  for (std::size_t i = 0; i < functionSpecs.size(); ++i) {
    Scope &sc = scopes[i];
    sc.spec = &functionSpecs[i];
    sc.fsmd = design->mFunctions[i];
    sc.cdfg = sc.fsmd->mCdfg;
    sc.where = place(sc.spec->where, "function '" + sc.spec->name + "'");
    buildPorts(sc);
  }
  for (Scope &sc : scopes)
    buildBody(sc);
  // The top must be known before registerModels marks it. Registration comes last, so a design
  // refused by either check here has not been passed on to the manager by it.
  chooseTop();
  refuseRecursion();
  registerModels();
  return std::move(design);
}

// Creates an LLVM variable per global and records it by name for buildPorts. The record points
// back at the spec, so globalSpecs must not change while the build runs.
void Build::buildGlobals() {
  for (std::size_t i = 0; i < globalSpecs.size(); ++i) {
    const GlobalSpec &g = globalSpecs[i];
    std::string where = place(g.where, "global '" + g.name + "'");
    if (g.name.empty())
      throw DesignError(place(g.where, "global " + std::to_string(i)), "a global needs a name");
    if (globals.count(g.name))
      throw DesignError(where, "a second global named '" + g.name + "'");
    if (!g.type || g.type->isVoidTy())
      throw DesignError(where, "a global needs a non-void type");
    if (g.arraySize > kMaxArraySize)
      throw DesignError(where, "an array of " + std::to_string(g.arraySize) + " elements is larger than " +
                                   std::to_string(kMaxArraySize));

    llvm::Type *elemTy = g.type->getLLVMType();
    llvm::Type *varTy = g.arraySize ? llvm::ArrayType::get(elemTy, g.arraySize) : elemTy;
    auto toConstant = [&](const Number &n) -> llvm::Constant * {
      llvm::APInt bits = toAPInt(n, g.type, where);
      if (g.type->getTypeID() == ssdm::Type::FloatTyID)
        return llvm::ConstantFP::get(elemTy, llvm::APInt(32, bits.getZExtValue()).bitsToFloat());
      if (g.type->getTypeID() == ssdm::Type::DoubleTyID)
        return llvm::ConstantFP::get(elemTy, bits.bitsToDouble());
      if (g.type->getTypeID() == ssdm::Type::IntegerTyID)
        return llvm::ConstantInt::get(elemTy->getContext(), bits);
      return llvm::Constant::getNullValue(elemTy);
    };
    llvm::Constant *init = nullptr;
    if (g.arraySize) {
      if (g.init.size() > g.arraySize)
        throw DesignError(where, "the initializer has " + std::to_string(g.init.size()) + " values for " +
                                     std::to_string(g.arraySize) + " elements");
      std::vector<llvm::Constant *> elems;
      for (const Number &n : g.init)
        elems.push_back(toConstant(n));
      // LLVM wants one constant per element, so a short list is padded: {1, 2} for 4 elements
      // gives 1, 2, 0, 0. Without a list, the whole array is a null value instead.
      while (!g.init.empty() && elems.size() < g.arraySize)
        elems.push_back(llvm::Constant::getNullValue(elemTy));
      init = g.init.empty() ? llvm::Constant::getNullValue(varTy)
                            : llvm::ConstantArray::get(llvm::cast<llvm::ArrayType>(varTy), elems);
    } else {
      if (g.init.size() > 1)
        throw DesignError(where, "a scalar global takes one initial value");
      init = g.init.empty() ? llvm::Constant::getNullValue(varTy) : toConstant(g.init.front());
    }
    auto *var =
        new llvm::GlobalVariable(*store.module, varTy, g.constant, llvm::GlobalValue::ExternalLinkage, init, g.name);
    globals[g.name] = GlobalInfo{&g, var};
  }
}

// Creates each function without ports or body, so that a call can find its callee by name wherever
// it is declared.
void Build::buildShells() {
  for (std::size_t i = 0; i < functionSpecs.size(); ++i) {
    const FunctionSpec &f = functionSpecs[i];
    std::string where = place(f.where, "function '" + f.name + "'");
    if (f.name.empty())
      throw DesignError(place(f.where, "function " + std::to_string(i)), "a function needs a name");
    if (functionsByName.count(f.name))
      throw DesignError(where, "a second function named '" + f.name + "'");
    // Functions and globals share the symbol table of the LLVM module, which would quietly rename
    // the second holder of a name.
    if (globals.count(f.name))
      throw DesignError(where, "a global is named '" + f.name + "' too");

    ssdm::Type *ret = f.returnType ? f.returnType : store.types->getVoid();
    auto *cdfg = keep(store.objects, new ssdm::Cdfg(f.name, ret));
    cdfg->mCombinational = f.combinational;
    cdfg->mDatapathOnly = f.datapathOnly;
    cdfg->mDfPipelineModule = f.dfPipelineModule;

    auto *fsmd = keep(store.functions, new fsmd::Fsmd());
    fsmd->mCdfg = cdfg;
    design->mFunctions.push_back(fsmd);
    functionsByName[f.name] = fsmd;
  }
}

// A name that was set wins. Otherwise the top is the last declared function that is not called:
// with a calling b, and c on its own, declared in that order, c is chosen.
void Build::chooseTop() {
  if (topName) {
    auto it = functionsByName.find(*topName);
    if (it == functionsByName.end())
      throw DesignError(topWhere, "no function named '" + *topName + "'");
    design->mTop = it->second;
    return;
  }
  std::set<const fsmd::Fsmd *> called;
  for (fsmd::Fsmd *f : design->mFunctions)
    for (fsmd::Operation *op : f->getOperations())
      if (op->getDownStg())
        called.insert(op->getDownStg());
  for (auto it = design->mFunctions.rbegin(); it != design->mFunctions.rend(); ++it)
    if (!called.count(*it)) {
      design->mTop = *it;
      return;
    }
  throw DesignError(topWhere, "every function is called by another; name the top function");
}

// Walks the call graph depth first. A callee that is still on the current path closes a cycle,
// while one that is done was fully walked before and is not entered again.
void Build::refuseRecursion() {
  // A hardware module cannot contain itself.
  std::map<const fsmd::Fsmd *, int> mark; // 1 on the path, 2 done
  std::vector<const fsmd::Fsmd *> path;
  std::function<void(const fsmd::Fsmd *)> visit = [&](const fsmd::Fsmd *f) {
    mark[f] = 1;
    path.push_back(f);
    for (fsmd::Operation *op : f->getOperations()) {
      const fsmd::Fsmd *callee = op->getDownStg();
      // A call that spans several states has one operation in each; only the first, whose step
      // equals its span, is followed.
      if (!callee || op->getStep() != op->getSpan())
        continue;
      const auto at = opPlaces.find(op->getNode());
      const std::string where = at != opPlaces.end() ? at->second : "function '" + f->getName() + "'";
      if (mark[callee] == 1) {
        std::string cycle;
        // The cycle starts where the callee sits on the path. If top, a and b are on it and b
        // calls a, the message reads 'a' -> 'b' -> 'a'.
        for (auto it = std::find(path.begin(), path.end(), callee); it != path.end(); ++it)
          cycle += "'" + (*it)->getName() + "' -> ";
        throw DesignError(where, "recursive calls are not synthesisable: " + cycle + "'" + callee->getName() + "'");
      }
      // The walks over the call graph recurse once per level.
      if (mark[callee] == 0 && path.size() >= kMaxCallDepth)
        throw DesignError(where, "calls nest more than " + std::to_string(kMaxCallDepth) + " deep");
      if (mark[callee] == 0)
        visit(callee);
    }
    path.pop_back();
    mark[f] = 2;
  };
  for (fsmd::Fsmd *f : design->mFunctions)
    if (mark[f] == 0)
      visit(f);
}

// Gives the manager the performance figures of each function. It reads the transitions, so the
// bodies must be complete.
void Build::registerModels() {
  tamsl::SynManager *manager = tamsl::SynManager::getManager();
  for (std::size_t i = 0; i < functionSpecs.size(); ++i) {
    const FunctionSpec &spec = functionSpecs[i];
    fsmd::Fsmd *f = design->mFunctions[i];
    ssdm::Cdfg *cdfg = f->getCdfg();

    std::int64_t latency;
    if (spec.latency) {
      latency = *spec.latency;
    } else {
      // A transition back to an earlier (or the same) state is a loop
      // whose trip count the schedule does not fix.
      bool loops = false;
      for (fsmd::State *s : f->getStates())
        for (const fsmd::Transition &t : s->getTransitions())
          loops = loops || t.getTarget()->getNumber() <= s->getNumber();
      // Without a loop, 5 states give a latency of 4. A transition from state 3 back to state 2
      // makes it -1 for "not fixed", unless the function is pipelined, which keeps 4. A latency in
      // the spec overrides all this.
      latency = loops && !spec.pipelined ? -1 : static_cast<std::int64_t>(f->getStates().size()) - 1;
    }

    tamsl::CdfgModel *model = manager->getCdfgModel(cdfg, true);
    model->setTop(f == design->mTop);
    model->getPerformanceInfo()->setPipelined(spec.pipelined);
    model->getPerformanceInfo()->setInitInterval(static_cast<int>(spec.ii));
    model->getPerformanceInfo()->setExactSchedLatency(latency);
    // The destructor of the store uses this list to remove the models from the manager, which
    // lives longer than the design.
    store.registeredModels.push_back(cdfg);
  }
}

} // namespace detail
} // namespace synth
