/*
 * Answers type and shape questions about ssdm objects, mostly from the opcode and from what feeds
 * a node. An object without a type has width 0 and is no pointer, and a graph without one returns
 * no value.
 */
#include "ssdm/BasicBlock.h"
#include "ssdm/Cdfg.h"
#include "ssdm/Edge.h"
#include "ssdm/Node.h"
#include "ssdm/SsdmObj.h"
#include "ssdm/Type.h"

#include <llvm/Support/Casting.h>

namespace ssdm {

SsdmObj::SsdmObj(ObjKind kind, std::string name, Type *type) : mObjKind(kind), mName(std::move(name)), mType(type) {}

SsdmObj::~SsdmObj() = default;

unsigned SsdmObj::getBitWidth() const { return mType ? mType->getBitWidth() : 0; }

bool SsdmObj::isPointerType() const { return mType && mType->isPointerTy(); }

// When the result is false, out keeps its old contents.
bool SsdmObj::getArrayInitializer(std::vector<llvm::APInt> &out) const {
  if (!isArrayType() || !mHasInit)
    return false;
  out = mArrayInit;
  return true;
}

Loop::~Loop() = default;

bool Node::isGetArrayAddress() const {
  // An element address needs a base, a leading index and an element index, hence at least three
  // operands.
  if (mOpcode != opc::GetElementPtr || mPreds.size() < 3)
    return false;
  const SsdmObj *base = mPreds[0]->getSource();
  return base && base->isArrayType();
}

bool Node::isArrayStore() const {
  if (mOpcode != opc::Store || mPreds.size() < 2)
    return false;
  // Operand 0 is the stored value and operand 1 the address. The address must not be null, since
  // dyn_cast does not accept that.
  const SsdmObj *address = mPreds[1]->getSource();
  if (const auto *c = llvm::dyn_cast<Constant>(address))
    return c->getConstType() == Constant::ConstArrayElem;
  if (const auto *n = llvm::dyn_cast<Node>(address))
    return n->isGetArrayAddress();
  return address->isArrayType();
}

bool Node::isArrayAlloca() const { return mOpcode == opc::Alloca && isArrayType(); }

bool Node::isSsdmSpecIntrinsic(unsigned opcode) { return opcode >= opc::SpecFirst && opcode <= opc::SpecLast; }

bool Cdfg::hasValueReturn() const { return getType() && !getType()->isVoidTy(); }

} // namespace ssdm
