#include "DesignChecks.h"

#include "synth/DesignError.h"

#include "fsmd/Fsmd.h"
#include "ssdm/Cdfg.h"
#include "ssdm/Edge.h"
#include "ssdm/Node.h"
#include "ssdm/Opcodes.h"
#include "ssdm/SsdmObj.h"
#include "ssdm/Type.h"

#include <llvm/Support/Casting.h>

#include <string>
#include <vector>

namespace synth {

namespace {

bool isOp(const ssdm::SsdmObj *obj, unsigned opcode) {
  const auto *n = llvm::dyn_cast_or_null<ssdm::Node>(obj);
  return n && n->getOpcode() == opcode;
}

// An array whose elements getelementptr and constant elements reach: an
// array allocation (a C array of the model), a constant array (a table of
// the model's own) or an array port on a memory interface, whose elements
// the model reads and writes through the memory's calls. A plain SystemC
// port holds one value, and an allocation of pointers is no array of
// values.
bool isAddressableArray(const ssdm::SsdmObj *obj) {
  if (!obj || !obj->isArrayType())
    return false;
  if (const auto *port = llvm::dyn_cast<ssdm::Port>(obj))
    return port->isConstArrayType() || port->getIfType() == ssdm::Port::IfMemory ||
           port->getIfType() == ssdm::Port::IfMemory2;
  return isOp(obj, ssdm::opc::Alloca) && !obj->isPointerType();
}

bool isPointerAlloca(const ssdm::SsdmObj *obj) {
  return isOp(obj, ssdm::opc::Alloca) && !obj->isArrayType() && obj->isPointerType();
}

// A pointer port, or a global or static variable passed as a port: in
// LLVM terms each is the address of its value.
bool holdsVariable(const ssdm::Port *port) {
  return port->isPointerType() || port->isGlobalType() || port->isStaticType();
}

bool isZero(const ssdm::SsdmObj *obj) {
  const auto *c = llvm::dyn_cast_or_null<ssdm::Constant>(obj);
  return c && c->getConstType() == ssdm::Constant::ConstInt && c->getIntValue().isZero();
}

const char *kPointerKinds = "an alloca or a port with \"pointer\": true, or a getelementptr";

// What a refusal calls obj.
std::string objectText(const ssdm::SsdmObj *obj) {
  if (llvm::isa<ssdm::Port>(obj))
    return "the port '" + obj->getName() + "'";
  if (isOp(obj, ssdm::opc::Alloca))
    return "the alloca '" + obj->getName() + "'";
  return "'" + obj->getName() + "'";
}

// Why obj, neither an array nor the pointer a model can hold, is no base
// of getelementptr.
std::string badBaseText(const ssdm::SsdmObj *obj) {
  const auto *port = llvm::dyn_cast<ssdm::Port>(obj);
  if (port && port->isArrayType())
    return "the array port '" + obj->getName() +
           "' is a wire, which holds one value; give it \"interface\": "
           "\"memory\", or \"const\": true for a table";
  if (obj->isArrayType())
    return objectText(obj) + " is an array of pointers; allocate the array without \"pointer\"";
  if (port && port->isPointerType())
    return objectText(obj) + " is a pointer to one value; load and store through '" + obj->getName() + "' itself";
  if (isOp(obj, ssdm::opc::GetElementPtr))
    return "'" + obj->getName() + "' is an element address; take the element with one getelementptr of the array";
  if (isOp(obj, ssdm::opc::Alloca))
    return objectText(obj) + " is no pointer; give it \"pointer\": true";
  return "the base is " + typeText(obj->getType()) +
         "; getelementptr needs an array (an alloca or a port with "
         "\"array\") or an alloca with \"pointer\": true";
}

// The base of getelementptr: an array with the indices 0 and the element,
// or a pointer allocation with one index. Its result points at the
// element's type.
void checkElementAddress(const OpSpec &o, const ssdm::Node *node) {
  const ssdm::SsdmObj *base = operandObject(node, 0);
  if (!base || o.operands.empty())
    throw DesignError(o.where, "getelementptr needs a base and its indices");
  const std::string &at = o.operands[0].where;
  const std::size_t indices = o.operands.size() - 1;
  if (isAddressableArray(base)) {
    if (indices != 2)
      throw DesignError(o.where, "getelementptr of the array '" + base->getName() +
                                     "' takes two indices (0 and the "
                                     "element), not " +
                                     std::to_string(indices));
    if (!isZero(operandObject(node, 1)))
      throw DesignError(o.operands[1].where, "the first index of getelementptr of an array must be the constant 0; "
                                             "the second one picks the element");
  } else if (isPointerAlloca(base)) {
    if (indices != 1)
      throw DesignError(o.where, "getelementptr of '" + base->getName() +
                                     "', a pointer to one value, takes one index, not " + std::to_string(indices));
  } else {
    throw DesignError(at, badBaseText(base));
  }
  const ssdm::Type *element = pointee(base->getType());
  const ssdm::Type *result = pointee(node->getType());
  if (result != element)
    throw DesignError(o.where, "getelementptr of '" + base->getName() + "' points at " + typeText(element) + ", not " +
                                   typeText(result) + "; give it \"type\": " + typeText(element));
}

// The address of a load or store: a getelementptr, a pointer port of a
// wire, a pointer allocation, or an element of an array. Gives the type it
// points at.
const ssdm::Type *checkAddress(const OpSpec &o, const ssdm::Node *node, std::size_t i, bool write) {
  const std::string name = ssdm::getOpcodeName(o.opcode);
  const ssdm::SsdmObj *address = operandObject(node, i);
  const std::string &at = o.operands[i].where;
  if (!address)
    throw DesignError(o.where, name + " needs an address");
  if (const auto *c = llvm::dyn_cast<ssdm::Constant>(address)) {
    const ssdm::SsdmObj *array = c->getArrayObj();
    if (c->getConstType() != ssdm::Constant::ConstArrayElem)
      throw DesignError(at, "the operand is a constant; " + name + " needs a pointer (" + kPointerKinds + ")");
    if (write && array->isConstArrayType())
      throw DesignError(at, "'" + array->getName() + "' is a constant array; a store cannot change it");
    // A constant array is the model's own table, a global or static array
    // on a memory the model's own memory object; the elements of other
    // arrays on ports are reached through getelementptr.
    const bool own =
        array->isConstArrayType() || isOp(array, ssdm::opc::Alloca) || array->isGlobalType() || array->isStaticType();
    if (!own || !isAddressableArray(array))
      throw DesignError(at, "reach an element of '" + array->getName() + "' through getelementptr [" +
                                array->getName() + ", 0, " + std::to_string(c->getArrayAccessIdx()) + "]");
    return c->getType();
  }
  if (address->isArrayType())
    throw DesignError(at, objectText(address) + " is an array; " + name +
                              " needs an element's address: take it with "
                              "getelementptr [" +
                              address->getName() + ", 0, i]");
  if (isOp(address, ssdm::opc::GetElementPtr)) {
    if (write) {
      const ssdm::SsdmObj *array = operandObject(llvm::cast<ssdm::Node>(address), 0);
      if (array && array->isConstArrayType())
        throw DesignError(at, "'" + array->getName() + "' is a constant array; a store cannot change it");
    }
    return pointee(address->getType());
  }
  if (const auto *port = llvm::dyn_cast<ssdm::Port>(address)) {
    if (port->getIfType() == ssdm::Port::IfFifo)
      throw DesignError(at, "the FIFO port '" + port->getName() + "' is " +
                                (write ? "written with ifwrite" : "read with ifread") + ", not with " + name);
    if (!holdsVariable(port))
      throw DesignError(at, "the port '" + port->getName() + "' passes a value, not a pointer; " +
                                (write ? "write it with ifwrite" : "read it with ifread") +
                                ", or give it \"pointer\": true");
    if (port->getIfType() != ssdm::Port::IfWire)
      throw DesignError(at, "the memory port '" + port->getName() + "' has no \"array\"; give it one and " + name +
                                " through getelementptr [" + port->getName() + ", 0, i]");
    if (write && port->getDirection() == ssdm::Port::DirIn)
      throw DesignError(at, "the port '" + port->getName() +
                                "' is an input; a store needs \"dir\": \"out\" or "
                                "\"inout\"");
    return pointee(port->getType());
  }
  if (isPointerAlloca(address))
    return address->getType()->getElementType();
  if (isOp(address, ssdm::opc::Alloca))
    throw DesignError(at, objectText(address) + " is no pointer; give it \"pointer\": true to " + name +
                              (write ? " to it" : " from it"));
  throw DesignError(at, "the operand is " + typeText(address->getType()) + "; " + name + " needs a pointer (" +
                            kPointerKinds + ")");
}

} // namespace

void refuseBadMemoryAccesses(const FunctionSpec &f, const Design &design, std::size_t index) {
  const ssdm::Cdfg *cdfg = design.getFunctions().at(index)->getCdfg();
  const std::vector<const OpSpec *> specs = opSpecsInFileOrder(f);
  const std::vector<ssdm::Node *> &nodes = cdfg->getNodes();
  for (std::size_t k = 0; k < nodes.size() && k < specs.size(); ++k) {
    const ssdm::Node *node = nodes[k];
    const OpSpec &o = *specs[k];
    switch (node->getOpcode()) {
    case ssdm::opc::GetElementPtr:
      checkElementAddress(o, node);
      break;
    case ssdm::opc::Load: {
      if (o.operands.size() != 1)
        throw DesignError(o.where, "load takes one operand, its address, not " + std::to_string(o.operands.size()));
      const ssdm::Type *pointee = checkAddress(o, node, 0, false);
      if (node->getType() != pointee)
        throw DesignError(o.where, "load gives " + typeText(node->getType()) + ", but its address points at " +
                                       typeText(pointee) + "; load the type the address points at");
      break;
    }
    case ssdm::opc::Store: {
      if (o.operands.size() != 2)
        throw DesignError(o.where, "store takes two operands, the value and the address, not " +
                                       std::to_string(o.operands.size()));
      const ssdm::Type *pointee = checkAddress(o, node, 1, true);
      const ssdm::SsdmObj *value = operandObject(node, 0);
      if (value && value->getType() != pointee)
        throw DesignError(o.operands[0].where, "the operand is " + typeText(value->getType()) + "; store needs " +
                                                   typeText(pointee) + " like the value its address points at");
      break;
    }
    default:
      break;
    }
  }
}

} // namespace synth
