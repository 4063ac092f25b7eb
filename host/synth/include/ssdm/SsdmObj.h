#pragma once

#include <llvm/ADT/APInt.h>

#include <string>
#include <vector>

namespace llvm {
class Value;
}

namespace fsmd {
class Fsmd;
class StgValue;
} // namespace fsmd

namespace synth {
namespace detail {
struct Build;
}
} // namespace synth

namespace ssdm {

class Type;
class Node;

// Base of every object of the intermediate representation: ports,
// constants, nodes and function graphs. LLVM-style RTTI (classof) is
// supported, so llvm::isa / llvm::dyn_cast work on these classes.
class SsdmObj {
public:
  enum ObjKind { ObjPort, ObjConstant, ObjNode, ObjCdfg };

  SsdmObj(const SsdmObj &) = delete;
  SsdmObj &operator=(const SsdmObj &) = delete;
  virtual ~SsdmObj();

  ObjKind getObjKind() const { return mObjKind; }
  bool isPort() const { return mObjKind == ObjPort; }
  bool isConstant() const { return mObjKind == ObjConstant; }
  bool isNode() const { return mObjKind == ObjNode; }
  bool isCdfg() const { return mObjKind == ObjCdfg; }

  // The object's name as the design gives it (not formatted). A global's
  // name is that of its LLVM value.
  const std::string &getName() const { return mName; }

  // The type of one value: for an array the element type, for a pointer
  // the pointer type, for a function graph its return type.
  Type *getType() const { return mType; }
  unsigned getBitWidth() const;

  bool isPointerType() const;
  bool isArrayType() const { return mArraySize > 0; }
  bool isConstArrayType() const { return isArrayType() && mConstant; }
  bool isGlobalType() const { return mGlobal; }
  bool isStaticType() const { return mStatic; }
  unsigned getArraySize() const { return mArraySize; }

  // Initial value of a scalar (the bits of a float or double for those
  // types); hasInitializer is also true for an initialised array.
  bool hasInitializer() const { return mHasInit; }
  const llvm::APInt &getInitializer() const { return mInit; }
  // Copies the element values of an array initializer into out; false
  // (out untouched) when the object has none.
  bool getArrayInitializer(std::vector<llvm::APInt> &out) const;
  const std::vector<llvm::APInt> &getArrayInitializerValues() const { return mArrayInit; }

  // The LLVM value behind the object: the llvm::GlobalVariable of a
  // global, the llvm::Function of a function graph, otherwise null.
  llvm::Value *getLLVMValue() const { return mLLVMValue; }

  // Nodes that read the object, in use order.
  const std::vector<Node *> &getUsers() const { return mUsers; }

protected:
  SsdmObj(ObjKind kind, std::string name, Type *type);

private:
  friend struct synth::detail::Build;
  friend class fsmd::Fsmd;

  ObjKind mObjKind;
  std::string mName;
  Type *mType = nullptr;
  unsigned mArraySize = 0;
  bool mConstant = false;
  bool mGlobal = false;
  bool mStatic = false;
  bool mHasInit = false;
  llvm::APInt mInit;
  std::vector<llvm::APInt> mArrayInit;
  llvm::Value *mLLVMValue = nullptr;
  std::vector<Node *> mUsers;
  fsmd::StgValue *mStgValue = nullptr; // read by fsmd::Fsmd::getStgValue
};

// An argument port of a function graph.
class Port : public SsdmObj {
public:
  enum Direction { DirIn = 0, DirOut = 1, DirInOut = 2 };
  enum IfType { IfWire = 0, IfMemory = 1, IfMemory2 = 2, IfFifo = 3, IfBus = 4 };

  static bool classof(const SsdmObj *o) { return o->getObjKind() == ObjPort; }

  int getDirection() const { return mDirection; }
  bool isUnsigned() const { return mUnsigned; }
  int getIfType() const { return mIfType; }
  // Hidden from the C signature of the test-bench description.
  bool isHidden() const { return mHidden; }
  // An interface access through this port is registered.
  bool isRegistered() const { return mRegistered; }
  // Position in the function's port list.
  unsigned getIndex() const { return mIndex; }

  // Dataflow-pipeline port and its property (see fsmd::isDfPipelinePort).
  bool isDfPipelinePort() const { return mDfPipelinePort; }
  int getDfPipelineProp() const { return mDfPipelineProp; }

private:
  friend struct synth::detail::Build;
  Port(std::string name, Type *type) : SsdmObj(ObjPort, std::move(name), type) {}

  int mDirection = DirIn;
  bool mUnsigned = false;
  int mIfType = IfWire;
  bool mHidden = false;
  bool mRegistered = false;
  unsigned mIndex = 0;
  bool mDfPipelinePort = false;
  int mDfPipelineProp = 0;
};

// A constant operand: an integer, a floating-point number, or one element of
// a constant array.
class Constant : public SsdmObj {
public:
  enum ConstType { ConstInt = 0, ConstFloat = 1, ConstArrayElem = 3 };

  static bool classof(const SsdmObj *o) { return o->getObjKind() == ObjConstant; }

  int getConstType() const { return mConstType; }
  // Text of an integer constant: its value as a signed decimal.
  const std::string &getValue() const { return mText; }
  // Integer value (the bit width of the constant's type).
  const llvm::APInt &getIntValue() const { return mIntValue; }
  double getDoubleValue() const { return mDouble; }

  // Array-element constants: the array, its name and the element index.
  SsdmObj *getArrayObj() const { return mArrayObj; }
  const std::string &getArrayAccessName() const { return mArrayObj ? mArrayObj->getName() : mText; }
  unsigned getArrayAccessIdx() const { return mArrayIdx; }

private:
  friend struct synth::detail::Build;
  Constant(std::string name, Type *type) : SsdmObj(ObjConstant, std::move(name), type) {}

  int mConstType = ConstInt;
  std::string mText;
  llvm::APInt mIntValue;
  double mDouble = 0.0;
  SsdmObj *mArrayObj = nullptr;
  unsigned mArrayIdx = 0;
};

} // namespace ssdm
