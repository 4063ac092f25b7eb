/*
 * Classifies interface operations by opcode and by the kind of port they touch. The FIFO, bus and
 * registered tests go through accessedPort, so they are false for a null node, another opcode or
 * an operand that is not a port.
 */
#include "ssdm/CdfgUtil.h"

#include "ssdm/Edge.h"
#include "ssdm/Node.h"

#include <llvm/Support/Casting.h>

namespace ssdm {

namespace {

// This range test needs the interface opcodes to stay consecutive, with IfRead first and IfNbWrite
// last.
bool isInterfaceOpcode(unsigned opcode) { return opcode >= opc::IfRead && opcode <= opc::IfNbWrite; }
bool isReadOpcode(unsigned opcode) { return opcode == opc::IfRead || opcode == opc::IfNbRead; }
bool isWriteOpcode(unsigned opcode) { return opcode == opc::IfWrite || opcode == opc::IfNbWrite; }

// The port that an interface access reads or writes (operand 1).
const Port *accessedPort(const Node *node) {
  if (!node || !isInterfaceOpcode(node->getOpcode()))
    return nullptr;
  const Edge *e = node->getPred(1);
  // A missing edge or a source of another class gives null, which callers treat as "no".
  return e ? llvm::dyn_cast_or_null<Port>(e->getSource()) : nullptr;
}

} // namespace

bool CdfgUtil::isFifoAccess(const Node *node) {
  const Port *p = accessedPort(node);
  return p && p->getIfType() == Port::IfFifo;
}

bool CdfgUtil::isFifoRead(const Node *node) { return isFifoAccess(node) && isReadOpcode(node->getOpcode()); }
bool CdfgUtil::isFifoNbRead(const Node *node) { return isFifoAccess(node) && node->getOpcode() == opc::IfNbRead; }
bool CdfgUtil::isFifoWrite(const Node *node) { return isFifoAccess(node) && isWriteOpcode(node->getOpcode()); }
bool CdfgUtil::isFifoNbWrite(const Node *node) { return isFifoAccess(node) && node->getOpcode() == opc::IfNbWrite; }

bool CdfgUtil::isBusAccess(const Node *node) {
  const Port *p = accessedPort(node);
  return p && p->getIfType() >= Port::IfBus;
}

// Unlike the FIFO tests, this looks at the opcode alone and does not ask for a port.
bool CdfgUtil::isInterfaceRead(const Node *node) { return node && isReadOpcode(node->getOpcode()); }
bool CdfgUtil::isInterfaceWrite(const Node *node) { return node && isWriteOpcode(node->getOpcode()); }

bool CdfgUtil::isRegisteredInterfaceAccess(const Node *node) {
  const Port *p = accessedPort(node);
  return p && p->isRegistered();
}

} // namespace ssdm
