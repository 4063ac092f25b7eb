#pragma once

namespace ssdm {

class Node;

// Classification of interface access nodes. Operand 1 of an interface
// read or write (opcodes 1150 to 1153) is the accessed port.
class CdfgUtil {
public:
  static bool isFifoAccess(const Node *node);
  static bool isFifoRead(const Node *node);
  static bool isFifoNbRead(const Node *node);
  static bool isFifoWrite(const Node *node);
  static bool isFifoNbWrite(const Node *node);
  static bool isBusAccess(const Node *node);
  static bool isInterfaceRead(const Node *node);
  static bool isInterfaceWrite(const Node *node);
  static bool isRegisteredInterfaceAccess(const Node *node);
};

} // namespace ssdm
