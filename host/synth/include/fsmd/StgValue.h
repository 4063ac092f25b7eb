#pragma once

#include <string>
#include <vector>

namespace llvm {
class raw_ostream;
}

namespace ssdm {
class SsdmObj;
class Port;
class Constant;
} // namespace ssdm

namespace synth {
namespace detail {
struct Build;
}
} // namespace synth

namespace fsmd {

class Fsmd;
class Dataflow;

// Base of the values of a scheduled function: ports, constants, operations
// and states. Ids are unique in the process and rise in build order, so
// they order values deterministically. LLVM-style RTTI (classof) works.
class StgValue {
public:
  enum Kind { KindState = 0, KindPort = 1, KindConst = 2, KindOperation = 3 };

  StgValue(const StgValue &) = delete;
  StgValue &operator=(const StgValue &) = delete;
  virtual ~StgValue();

  int getKind() const { return mKind; }
  int getId() const { return mId; }
  // The IR object behind the value; null for a state.
  ssdm::SsdmObj *getSsdmObj() const { return mObj; }
  const std::string &getName() const;
  Fsmd *getFsmd() const { return mFsmd; }

  bool isOperation() const { return mKind == KindOperation; }
  bool isStgPort() const { return mKind == KindPort; }
  bool isStgConst() const { return mKind == KindConst; }
  bool isState() const { return mKind == KindState; }

  // Dataflows that leave the value, in the order of the uses.
  const std::vector<Dataflow *> &getOutDataflows() const { return mOutDataflows; }

  // Memory ports that the scheduler gave an array argument (1 or 2); 1 for
  // every other value.
  unsigned getNumMemPorts() const { return mNumMemPorts; }

  // One line describing the value, such as "op 12 sum (add)".
  virtual void print(llvm::raw_ostream &os) const;

protected:
  StgValue(Kind kind, int id, ssdm::SsdmObj *obj, Fsmd *fsmd) : mKind(kind), mId(id), mObj(obj), mFsmd(fsmd) {}

private:
  friend struct synth::detail::Build;

  Kind mKind;
  int mId;
  ssdm::SsdmObj *mObj;
  Fsmd *mFsmd;
  std::vector<Dataflow *> mOutDataflows;
  unsigned mNumMemPorts = 1;
};

// A port of the scheduled function, over an argument port of its graph.
class StgPort : public StgValue {
public:
  static bool classof(const StgValue *v) { return v->getKind() == KindPort; }
  ssdm::Port *getPort() const;

private:
  friend struct synth::detail::Build;
  using StgValue::StgValue;
};

// A constant operand.
class StgConst : public StgValue {
public:
  static bool classof(const StgValue *v) { return v->getKind() == KindConst; }
  ssdm::Constant *getConstant() const;

private:
  friend struct synth::detail::Build;
  using StgValue::StgValue;
};

} // namespace fsmd
