// Memory and interface operation printers: loads and stores, bit and part
// operations, reductions, FIFO and plain interface accesses, and waits.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

#include <llvm/Support/Casting.h>

namespace fsmd {

namespace {

bool isMemoryPortValue(fsmd::StgValue *v) {
  auto *port = llvm::dyn_cast_or_null<fsmd::StgPort>(v);
  return port && isMemoryPort(port);
}

// Only reduction opcodes may come here: whatever has no case of its own is taken for nor_reduce.
const char *reductionName(unsigned opcode) {
  switch (opcode) {
  case ssdm::opc::XorReduce:
    return ".xor_reduce";
  case ssdm::opc::XnorReduce:
    return ".xnor_reduce";
  case ssdm::opc::AndReduce:
    return ".and_reduce";
  case ssdm::opc::NandReduce:
    return ".nand_reduce";
  case ssdm::opc::OrReduce:
    return ".or_reduce";
  default:
    return ".nor_reduce";
  }
}

} // namespace

// Turns an address into the C++ text that reads or writes it. When isAccessCall comes back true,
// the result is a whole call that already holds the value, and the caller must not append an
// assignment. Label and offset are filled only for element addresses and serve the debug trace;
// offset is appended to, so it must come in empty. For array A, index i and value v, a memory port
// gives "A.read(i)" or "A.write(i,v)", and any other base gives "A[i]".
std::string CasWriter::getAddressString(fsmd::StgValue *address, int index, bool isWrite, std::string value,
                                        bool &isAccessCall, std::string &label, std::string &offset) {
  std::string result;
  isAccessCall = false;
  auto *gep = llvm::dyn_cast_or_null<fsmd::Operation>(address);
  if (gep && gep->getOpcode() == ssdm::opc::GetElementPtr) {
    fsmd::StgValue *base = gep->getOprd(0);
    const bool arrayAddress = gep->getNode() && gep->getNode()->isGetArrayAddress();
    for (unsigned i = 0; i < gep->getOprdNum(); ++i) {
      if (i == 0) {
        result += getOpndName(base, index);
        label = "\"" + getOpndName(base, index) + ". \"";
        continue;
      }
      // For an array address, operand 1 adds nothing to the text: operands A, 0 and i give A[i],
      // not A[0][i].
      if (i == 1 && arrayAddress)
        continue;
      const std::string x = getOpndName(gep->getOprd(i), 0);
      if (isMemoryPortValue(base)) {
        if (isWrite) {
          result += ".write(" + x + "," + value + ")";
          isAccessCall = true;
        } else {
          result += ".read(" + x + ")";
        }
      } else {
        result += "[" + x + "]";
      }
      offset += x;
    }
    return result;
  }

  auto *port = llvm::dyn_cast_or_null<fsmd::StgPort>(address);
  auto *constant = llvm::dyn_cast_or_null<fsmd::StgConst>(address);
  if (port && isInOutPointerPort(port->getPort())) {
    result = getStgValueName(address, isWrite);
  } else if (constant && isWrite) {
    result = getConstStgValueName(constant->getConstant(), true, &value);
    // Only an element of a memory object is written by a call; an
    // element of a plain array is an lvalue that still takes the value.
    const ssdm::SsdmObj *array = constant->getConstant() ? constant->getConstant()->getArrayObj() : nullptr;
    isAccessCall = array && (array->isGlobalType() || array->isStaticType());
  } else {
    result = getOpndName(address, index);
  }
  auto *op = llvm::dyn_cast_or_null<fsmd::Operation>(address);
  // The name of a scalar alloca stands for a pointer, so the access has to dereference it.
  if (op && op->isScalarAlloca())
    result = "*" + result;
  return result;
}

// Of the memory opcodes only loads and stores print a line; an element address appears inside the
// text of the access that uses it. A load writes stage span-1, which dumpOperation then shifts
// down: with span 2 it reads into stage 1, and the next state copies stage 1 to stage 0.
void CasWriter::dumpMemoryOperation(fsmd::Operation *op) {
  LineEmitter o = out();
  const unsigned opcode = op->getOpcode();
  if (opcode != ssdm::opc::Load && opcode != ssdm::opc::Store)
    return;
  bool isAccessCall = false;
  std::string label;
  std::string offset;
  if (opcode == ssdm::opc::Load) {
    const std::string dst = getOpndName(op, op->getSpan() - 1);
    const std::string a = getAddressString(op->getOprd(0), 0, false, "", isAccessCall, label, offset);
    o.line(dst, " = ", a, ";");
    if (mDebug && !label.empty() && !offset.empty())
      o.line("DOUT << \"read from \" <<", label, " << ", offset, " <<\" with value = \" << hex << ", dst,
             " << std::endl;");
    return;
  }
  const std::string v = getOpndName(op->getOprd(0), 0);
  const std::string a = getAddressString(op->getOprd(1), op->getSpan() - 1, true, v, isAccessCall, label, offset);
  if (isAccessCall)
    o.line(a, ";");
  else
    o.line(a, " = ", v, ";");
  if (mDebug && !label.empty() && !offset.empty())
    o.line("DOUT <<  \"write to \" <<", label, " << ", offset, " <<\" with value = \" << hex << ", v, " << std::endl;");
}

void CasWriter::dumpSsdmOpOperation(fsmd::Operation *op) {
  LineEmitter o = out();
  const unsigned opcode = op->getOpcode();
  const ssdm::Node *node = op->getNode();
  const std::string dst = getOpndName(op, op->getSpan() - 1);
  auto name = [&](unsigned k) { return getOpndName(op->getOprd(k), 0); };

  // The check relies on the opcode order: one added between BitSelect and NorReduce without its
  // own case would be printed as a reduction.
  if (opcode >= ssdm::opc::BitSelect && opcode <= ssdm::opc::NorReduce) {
    std::string v = name(1);
    // A constant is a number in C++; the bit, range and reduction members
    // are those of its SystemC type.
    fsmd::StgValue *first = op->getOprd(1);
    if (first && first->isStgConst())
      v = GenerateTypeString(first->getSsdmObj(), false) + "(" + v + ")";
    switch (opcode) {
    case ssdm::opc::BitSelect:
      o.line(dst, " = ", v, "[", name(2), "]", ";");
      return;
    case ssdm::opc::BitSet:
      // The whole source is copied first and one bit overwritten after it; in the other order the
      // copy would wipe out the new bit.
      o.line(dst, " = ", v, ";");
      o.line(dst, "[", name(2), "]", " = ", name(3), ";");
      return;
    case ssdm::opc::PartSelect:
      // Operand 2 is the low bound and operand 3 the high one, while range takes the high bound
      // first: operands x, 4 and 7 give x.range(7,4).
      o.line(dst, " = ", v, ".range(", name(3), ",", name(2), ")", ";");
      return;
    case ssdm::opc::PartSet: {
      // Every width is the operand's own: fixed 32-bit widths would cut
      // a wider replacement or range bound.
      const unsigned dw = node ? node->getBitWidth() : bitWidthOf(first);
      o.line(dst, " = zvk_partset<", dw, ", ", bitWidthOf(first), ", ", bitWidthOf(op->getOprd(2)), ", ",
             bitWidthOf(op->getOprd(3)), ", ", bitWidthOf(op->getOprd(4)), ">(", name(1), ", ", name(2), ", ", name(3),
             ", ", name(4), ");");
      return;
    }
    case ssdm::opc::Concat: {
      // The first operand takes the highest bits. For an 8-bit result from operands of 3 and 5
      // bits, high starts at 7 and the lines set range(7, 5) and range(4, 0). The operand widths
      // must add up to the result's width, or bits stay unset or the low bound turns negative.
      // high is signed because it ends at -1.
      int high = static_cast<int>(node ? node->getBitWidth() : 0) - 1;
      for (unsigned i = 1; i < op->getOprdNum(); ++i) {
        const int w = static_cast<int>(bitWidthOf(op->getOprd(i)));
        o.line(dst, ".range(", high, ", ", high - w + 1, ") = ", name(i), ";");
        high -= w;
      }
      return;
    }
    default:
      o.line(dst, " = ", v, reductionName(opcode), "()", ";");
      return;
    }
  }

  if (opcode >= ssdm::opc::IfAccess1100 && opcode <= ssdm::opc::IfAccess1103) {
    o.line(" ifwrite/ifread");
    return;
  }

  if (opcode == ssdm::opc::IfWrite || opcode == ssdm::opc::IfNbWrite) {
    if (ssdm::CdfgUtil::isFifoAccess(node)) {
      // After operand 0 come k FIFOs and then their k values in the same order: with five operands
      // k is 2, the FIFO in operand 1 takes operand 3 and the one in operand 2 takes operand 4.
      const unsigned k = (op->getOprdNum() - 1) / 2;
      for (unsigned i = 1; i <= k; ++i) {
        const std::string f = name(i);
        o.line(f, ssdm::CdfgUtil::isFifoNbWrite(node) ? ".nb_write(" : ".write(", name(k + i), ");");
        if (ssdm::CdfgUtil::isFifoWrite(node))
          dumpFifoWriteCount(op->getOprd(i));
      }
    } else if (ssdm::CdfgUtil::isBusAccess(node)) {
      o.line("//interface function call here");
    } else {
      o.line(getStgValueName(op->getOprd(1), true), ".write(", name(2), ");");
    }
    return;
  }

  if (opcode == ssdm::opc::IfRead || opcode == ssdm::opc::IfNbRead) {
    if (ssdm::CdfgUtil::isFifoAccess(node)) {
      const unsigned n = op->getOprdNum();
      if (n < 2)
        return;
      for (unsigned i = 1; i < n; ++i) {
        const std::string f = name(i);
        // Only a blocking read waits for its word; a non-blocking one
        // leaves its variable as it was when the FIFO is empty.
        if (isBlockingFifoRead(node) && mCallState)
          o.line("while (", f, ".num_available() == 0) wait();");
        else if (isBlockingFifoRead(node))
          o.line("if (", f, ".num_available() == 0) break;");
        const std::string destination = n == 2 ? dst : getGetResultDstName(op, i);
        if (destination.empty())
          continue;
        // A FIFO port reads without blocking only into a variable.
        if (ssdm::CdfgUtil::isFifoNbRead(node))
          o.line(f, ".nb_read(", destination, ")", ";");
        else
          o.line(destination, " = ", f, ".read()", ";");
      }
    } else if (ssdm::CdfgUtil::isBusAccess(node)) {
      o.line("//interface function call here");
    } else {
      o.line(dst, " = ", name(1), ";");
    }
    return;
  }

  if (opcode >= ssdm::opc::IfCall1154 && opcode <= ssdm::opc::IfCall1158) {
    o.line("//interface function call here");
    return;
  }

  switch (opcode) {
  case ssdm::opc::WaitUnimpl:
    o.line("//wait functions haven't been implemented");
    return;
  case ssdm::opc::Wait:
    o.line("wait();");
    return;
  case ssdm::opc::WaitCond:
    // The condition is tested before the first wait, so one that already holds does not suspend
    // the process.
    o.line("while(!", name(1), ") wait();");
    return;
  default:
    return;
  }
}

} // namespace fsmd
