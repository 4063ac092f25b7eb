#pragma once

#include <memory>
#include <string>
#include <vector>

namespace llvm {
class LLVMContext;
class Module;
} // namespace llvm

namespace fsmd {
class Fsmd;
}

namespace synth {

class TypeTable;
struct DesignStorage;
namespace detail {
struct Build;
}

// Writer settings a design file may carry; the driver's options override them.
struct DesignOptions {
  bool dataflow = false;
  bool debug = false;
  bool monitor = false;
  unsigned waitUnit = 1;
};

// A whole scheduled design: its functions, their graphs, the types and the
// LLVM module holding its globals and functions. It owns every object it
// hands out; they live as long as the design.
class Design {
public:
  ~Design();
  Design(const Design &) = delete;
  Design &operator=(const Design &) = delete;

  const std::string &getName() const { return mName; }
  // In the order the design declares them.
  const std::vector<fsmd::Fsmd *> &getFunctions() const { return mFunctions; }
  fsmd::Fsmd *findFunction(const std::string &name) const;
  fsmd::Fsmd *getTop() const { return mTop; }
  // Every function once, each callee before its callers and the top last,
  // otherwise in declaration order.
  std::vector<fsmd::Fsmd *> getWriteOrder() const;
  const DesignOptions &getOptions() const { return mOptions; }

  TypeTable &getTypes() const;
  llvm::LLVMContext &getLLVMContext() const;
  llvm::Module &getModule() const;

private:
  friend struct detail::Build;
  Design();

  std::string mName;
  std::vector<fsmd::Fsmd *> mFunctions;
  fsmd::Fsmd *mTop = nullptr;
  DesignOptions mOptions;
  std::unique_ptr<DesignStorage> mStore;
};

} // namespace synth
