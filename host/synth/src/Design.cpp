#include "synth/Design.h"

#include "DesignStorage.h"

#include "tamsl/SynManager.h"

#include <functional>
#include <set>

namespace synth {

DesignStorage::~DesignStorage() {
  // The synthesis manager outlives designs; forget our functions there.
  for (ssdm::Cdfg *cdfg : registeredModels)
    tamsl::SynManager::getManager()->removeCdfgModel(cdfg);
  // The model objects refer to LLVM values: drop them before the module.
  functions.clear();
  values.clear();
  objects.clear();
  module.reset();
}

Design::Design() : mStore(std::make_unique<DesignStorage>()) {}
Design::~Design() = default;

fsmd::Fsmd *Design::findFunction(const std::string &name) const {
  for (fsmd::Fsmd *f : mFunctions)
    if (f->getName() == name)
      return f;
  return nullptr;
}

std::vector<fsmd::Fsmd *> Design::getWriteOrder() const {
  // Post-order over the call graph in declaration order; the builder has
  // refused cycles. The top goes last, after every other function, so that
  // all monitored non-top functions are written before it.
  std::vector<fsmd::Fsmd *> order;
  std::set<const fsmd::Fsmd *> done;
  std::function<void(fsmd::Fsmd *)> visit = [&](fsmd::Fsmd *f) {
    if (!done.insert(f).second)
      return;
    for (fsmd::Operation *op : f->getOperations())
      if (fsmd::Fsmd *callee = op->getDownStg(); callee && callee != mTop)
        visit(callee);
    order.push_back(f);
  };
  for (fsmd::Fsmd *f : mFunctions)
    if (f != mTop)
      visit(f);
  if (mTop)
    order.push_back(mTop);
  return order;
}

TypeTable &Design::getTypes() const { return *mStore->types; }
llvm::LLVMContext &Design::getLLVMContext() const { return *mStore->context; }
llvm::Module &Design::getModule() const { return *mStore->module; }

} // namespace synth
