// Arithmetic, comparison and cast printers: the computing operations of a
// state as SystemC statements, and the floating-point compare helpers.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

#include <llvm/Support/Casting.h>

#include <cstring>

namespace fsmd {

namespace {

// Operator texts by opcode - 8; the blanks are part of the output.
const char *const kOperatorTexts[] = {
    " + ", "+",    "-",    " - ",  " * ", "*",   " / ", " / ",         " / ",         " % ",        " % ",
    " % ", " << ", " >> ", " >> ", " & ", " | ", " ^ ", ".xor_reduce", ".and_reduce", ".or_reduce",
};

// The index is the distance from Add, so the entries of kOperatorTexts must stay in opcode order.
// An opcode outside Add to Xor gives an empty text and never reaches the table.
const char *operatorText(unsigned opcode) {
  if (opcode < ssdm::opc::Add || opcode > ssdm::opc::Xor)
    return "";
  return kOperatorTexts[opcode - ssdm::opc::Add];
}

// A null type counts as not floating, so callers may pass on what valueType found without a check
// of their own.
bool isFloatingType(const ssdm::Type *t) {
  return t && (t->getTypeID() == ssdm::Type::FloatTyID || t->getTypeID() == ssdm::Type::DoubleTyID);
}

// The scalar type of a value (the pointed-to type for a pointer).
const ssdm::Type *valueType(fsmd::StgValue *v) {
  ssdm::SsdmObj *obj = v ? v->getSsdmObj() : nullptr;
  return unwrapType(obj ? obj->getType() : nullptr);
}

// Only the bit cast calls this, and only with 32 or 64, so the integer has exactly the size of the
// float or double that memcpy pairs it with.
std::string sizedUnsigned(unsigned width) { return width <= 32 ? "std::uint32_t" : "std::uint64_t"; }

// Anything but a float, null included, comes out as double. The cast printer uses the name only
// where isFloatingType has held, so there it is exact.
const char *realTypeName(const ssdm::Type *t) {
  return t && t->getTypeID() == ssdm::Type::FloatTyID ? "float" : "double";
}

// The fourteen helpers, in the order they are printed, with their bodies.
struct FcmpHelper {
  const char *name;
  // The text follows an opening brace that writeHelperFunctions prints, so each body has to bring
  // its own closing brace and newline.
  const char *body;
};
// ord and uno stand first because later bodies call them, and C++ needs a function declared before
// its use. Both rest on a NaN being unequal to itself: with X a NaN, X == X is false, so ord gives
// 0 and uno gives 1.
const FcmpHelper kFcmpHelpers[] = {
    {"ord", "return X == X && Y == Y; }\n"},
    {"uno", "return X != X || Y != Y; }\n"},
    {"ueq", "return X == Y || trevalo_fcmp_uno(X, Y); }\n"},
    {"une", "return X != Y; }\n"},
    {"ult", "return X <  Y || trevalo_fcmp_uno(X, Y); }\n"},
    {"ugt", "return X >  Y || trevalo_fcmp_uno(X, Y); }\n"},
    {"ule", "return X <= Y || trevalo_fcmp_uno(X, Y); }\n"},
    {"uge", "return X >= Y || trevalo_fcmp_uno(X, Y); }\n"},
    {"oeq", "return X == Y ; }\n"},
    {"one", "return X != Y && trevalo_fcmp_ord(X, Y); }\n"},
    {"olt", "return X <  Y ; }\n"},
    {"ogt", "return X >  Y ; }\n"},
    {"ole", "return X <= Y ; }\n"},
    {"oge", "return X >= Y ; }\n"},
};

} // namespace

// Tells whether some comparison will be printed as a helper call. It must agree with
// dumpOtherOperation, where predicates 1 to 14 name a helper, 0 and 15 become the constants 0 and
// 1, and those from 32 up become C++ operators.
bool CasWriter::usesFcmpHelpers() {
  for (fsmd::Operation *op : mFsmd->getOperations()) {
    const unsigned opcode = op->getOpcode();
    if (opcode != ssdm::opc::ICmp && opcode != ssdm::opc::FCmp && opcode != ssdm::opc::HCmp)
      continue;
    const unsigned p = op->getNode()->getCmpPredicate();
    if (p >= 1 && p <= 14)
      return true;
  }
  return false;
}

// A null text means the operator is looked up by opcode. dumpExtraOperation passes its own text
// for the HF opcodes and so bypasses the table.
void CasWriter::dumpBinaryOperation(fsmd::Operation *op, const char *text) {
  const unsigned opcode = op->getOpcode();
  if (!text)
    text = operatorText(opcode);
  LineEmitter o = out();
  // The result is named with index span - 1 and the operands with 0: an operation of span 3 writes
  // index 2, one of span 1 writes index 0.
  const std::string dst = getOpndName(op, op->getSpan() - 1);
  fsmd::StgValue *a = op->getOprd(0);
  fsmd::StgValue *b = op->getOprd(1);
  const std::string an = getOpndName(a, 0);
  const std::string bn = getOpndName(b, 0);

  // C++ has no % on floating-point numbers; the remainder of C's fmod is
  // the one the operation means.
  if (std::strchr(text, '%') && isFloatingType(valueType(op))) {
    o.line(dst, " = fmod(", an, ", ", bn, ");");
    return;
  }

  // For these three the sign of the operands changes the result, so they are computed in signed
  // temporaries. With 8 bits, 11111000 shifted right by one is -4 when read as -8, but 124 when
  // read as 248. The remaining operators work on the operands as they are.
  if (opcode != ssdm::opc::SDiv && opcode != ssdm::opc::SRem && opcode != ssdm::opc::AShr) {
    o.line(dst, " = ", an, text, bn, ";");
    return;
  }
  o.line("{");
  o.enter();
  const std::string ta = genSignedTemp(a);
  const std::string tb = genSignedTemp(b);
  const std::string td = genSignedTemp(op);
  o.line(ta, " = ", an, ";");
  o.line(tb, " = ", bn, ";");
  o.line(td, " = ", ta, text, tb, ";");
  o.line(dst, " = ", td, ";");
  o.leave();
  o.line("}");
}

void CasWriter::dumpCastOperation(fsmd::Operation *op) {
  LineEmitter o = out();
  const std::string dst = getOpndName(op, op->getSpan() - 1);
  fsmd::StgValue *source = op->getOprd(0);
  const std::string src = getOpndName(source, 0);
  const unsigned dw = op->getNode()->getBitWidth();
  // A source without an object has width 0, which keeps wideToReal false and leads to the plain
  // assignment.
  const unsigned sw = source && source->getSsdmObj() ? source->getSsdmObj()->getBitWidth() : 0;

  // Integers wider than 64 bits are SystemC big integers, which neither
  // take nor give a real in one rounding: the runtime converts them.
  const ssdm::Type *fromType = valueType(source);
  const ssdm::Type *toType = valueType(op);
  const bool wideToReal = isFloatingType(toType) && !isFloatingType(fromType) && sw > 64;
  const bool realToWide = isFloatingType(fromType) && !isFloatingType(toType) && dw > 64;

  switch (op->getOpcode()) {
  case ssdm::opc::Trunc:
  case ssdm::opc::ZExt:
  case ssdm::opc::FPToUI:
  case ssdm::opc::UIToFP:
  case ssdm::opc::HCast516:
    if (wideToReal)
      o.line(dst, " = zvk_uitofp<", realTypeName(toType), ">(", src, ");");
    else if (realToWide)
      o.line(dst, " = zvk_fptoui<", dw, ">(", src, ");");
    else
      o.line(dst, " = ", src, ";");
    return;
  case ssdm::opc::SExt: {
    // The number of sign bits to add. The subtraction is unsigned, so the result must be wider
    // than the source. Going from 8 to 12 bits, n is 4: for 10000000 the loop shifts in the top
    // bit four times, t becomes 1111, and the two range writes give 1111 10000000.
    const unsigned n = dw - sw;
    // The loop reads the source's bits, which a number has not.
    const std::string bits =
        source && source->isStgConst() ? GenerateTypeString(source->getSsdmObj(), false) + "(" + src + ")" : src;
    const std::string t = getPrefix() + "tmp";
    // sc_uint holds at most 64 bits, so a longer extension needs sc_biguint.
    o.line(n <= 64 ? "sc_uint<" : "sc_biguint<", n, "> ", t, ";");
    o.line("for (int _auto_i=0; _auto_i<", n, "; ++_auto_i) {");
    o.enter();
    o.line("int _auto_head ", " = ", bits, ".length() -1;");
    o.line(t, " <<= 1;");
    o.line(t, " |= ", bits, "[_auto_head];");
    o.leave();
    o.line("}");
    o.line(dst, ".range(", dw - 1, ", ", sw, ") = ", t, ";");
    o.line(dst, ".range(", sw - 1, ", ", 0, ") = ", bits, ";");
    return;
  }
  case ssdm::opc::FPToSI:
  case ssdm::opc::HFPToSI: {
    if (realToWide) {
      o.line(dst, " = zvk_fptosi<", dw, ">(", src, ");");
      return;
    }
    o.line("{");
    o.enter();
    // The real goes into a signed integer first, because a negative number has to be converted
    // with its sign before its bits are taken. For an 8-bit result -3.7 becomes -3, and the part
    // select hands on 11111101 as plain bits.
    const std::string t = genSignedTemp(op);
    o.line(t, " = ", src, ";");
    o.line(dst, "= ", t, "(", t, ".length()-1, 0);");
    o.leave();
    o.line("}");
    return;
  }
  case ssdm::opc::SIToFP:
  case ssdm::opc::HSIToFP: {
    // The signed temporary makes the top bit count as the sign: 8 bits of ones convert to -1.0,
    // where an unsigned source would give 255.0.
    const std::string t = genSignedTemp(source);
    o.line(t, " = ", src, ";");
    if (wideToReal)
      o.line(dst, " = zvk_sitofp<", realTypeName(toType), ">(", t, ");");
    else
      o.line(dst, " = ", t, ";");
    return;
  }
  case ssdm::opc::FPTrunc:
    o.line(dst, " = (float)", src, ";");
    return;
  case ssdm::opc::FPExt:
    o.line(dst, " = (double)", src, ";");
    return;
  case ssdm::opc::BitCast: {
    // The bits move through an integer of the same size and memcpy, the
    // one well-defined way between integers and floating-point numbers;
    // a SystemC integer object is no array of its bits.
    const ssdm::Type *from = valueType(source);
    const ssdm::Type *to = valueType(op);
    const bool fromFp = isFloatingType(from);
    const bool toFp = isFloatingType(to);
    // Only same-sized values are cast bit for bit; anything else is a
    // value conversion.
    if (fromFp == toFp || !from || !to || from->getBitWidth() != to->getBitWidth() ||
        (from->getBitWidth() != 32 && from->getBitWidth() != 64)) {
      o.line(dst, " = ", src, ";");
      return;
    }
    const unsigned bits = from->getBitWidth();
    const std::string intType = sizedUnsigned(bits);
    // Exactly one side is floating here, since equal kinds have left above, so the choice finds
    // the real type whichever way the cast goes.
    const std::string fpType = (fromFp ? from : to)->getTypeID() == ssdm::Type::FloatTyID ? "float" : "double";
    const std::string ti = getPrefix() + "bits";
    const std::string tf = getPrefix() + "fp";
    o.line("{");
    o.enter();
    // Each direction fills the variable of the source's kind, copies its bytes, and assigns the
    // other one. A float 1.0 leaves as the integer 0x3F800000, and that integer comes back as 1.0.
    if (fromFp) {
      o.line(fpType, " ", tf, " = ", src, ";");
      o.line(intType, " ", ti, ";");
      o.line("std::memcpy(&", ti, ", &", tf, ", sizeof(", ti, "));");
      o.line(dst, " = ", ti, ";");
    } else {
      // Passing through sc_uint and to_uint64 yields a plain C++ integer, which memcpy can read
      // byte by byte.
      o.line(intType, " ", ti, " = static_cast<", intType, ">(sc_uint<", bits, ">(", src, ").to_uint64());");
      o.line(fpType, " ", tf, ";");
      o.line("std::memcpy(&", tf, ", &", ti, ", sizeof(", tf, "));");
      o.line(dst, " = ", tf, ";");
    }
    o.leave();
    o.line("}");
    return;
  }
  default:
    return;
  }
}

void CasWriter::dumpOtherOperation(fsmd::Operation *op) {
  LineEmitter o = out();
  const std::string dst = getOpndName(op, op->getSpan() - 1);
  switch (op->getOpcode()) {
  case ssdm::opc::ICmp:
  case ssdm::opc::FCmp:
  case ssdm::opc::HCmp: {
    const unsigned p = op->getNode()->getCmpPredicate();
    std::string a = getOpndName(op->getOprd(0), 0);
    std::string b = getOpndName(op->getOprd(1), 0);
    // Predicates 38 to 41 print the same operators as 34 to 37, so only the signed temporaries set
    // them apart. For 4-bit operands 1111 and 0001, predicate 34 compares 15 > 1 and holds, while
    // 38 compares -1 > 1 and fails.
    if (p >= 38 && p <= 41) {
      const std::string ta = genSignedTemp(op->getOprd(0));
      const std::string tb = genSignedTemp(op->getOprd(1));
      o.line(ta, " = ", a, ";");
      o.line(tb, " = ", b, ";");
      a = ta;
      b = tb;
    }
    std::string r;
    // The two constant cases must be tested before the range below 15, since getCmpPredicateName
    // has no helper name for 0. Predicate 1 then gives trevalo_fcmp_oeq(a, b), and 32 gives a==b.
    if (p == 0)
      r = "0";
    else if (p == 15)
      r = "1";
    else if (p < 15)
      r = "trevalo_fcmp_" + getCmpPredicateName(p) + "(" + a + ", " + b + ")";
    else
      r = a + getCmpPredicateName(p) + b;
    o.line(dst, " = ", r, ";");
    return;
  }
  case ssdm::opc::Select: {
    // Operand 0 is the condition, operand 1 the value when it is nonzero, operand 2 the other. An
    // if statement lets the two values differ in C++ type, where a conditional expression would
    // need a common one.
    const std::string c = getOpndName(op->getOprd(0), 0);
    o.line("if (", c, " != 0)");
    o.line("  ", dst, " = ", getOpndName(op->getOprd(1), 0), ";");
    o.line("else  ", dst, " = ", getOpndName(op->getOprd(2), 0), ";");
    return;
  }
  case ssdm::opc::PHI:
    // analyze() fills this map, so it must have run before. A phi entered there prints nothing at
    // this point.
    if (mPhiFirstUseState.count(op))
      return;
    o.line("//fetch phi value at PHI node");
    dumpFetchPhiFromCopy(op);
    o.line("// done fetch");
    return;
  case ssdm::opc::InsertValue:
    // A structure's fields are read where it is used (an extract-value,
    // the return): they reach the return ports only with the value
    // returned.
    o.line("// insertvalue");
    return;
  case ssdm::opc::ExtractValue: {
    // A field of a call's result is fetched where the call completes.
    fsmd::StgValue *structure = op->getOprd(0);
    auto *source = llvm::dyn_cast_or_null<fsmd::Operation>(structure);
    if (!source || source->getOpcode() != ssdm::opc::Call)
      o.line(dst, " = ", structureField(structure, op->getNode()->getGRIIndex()), ";");
    return;
  }
  case ssdm::opc::Call:
    dumpCallIssue(op);
    return;
  default:
    return;
  }
}

void CasWriter::dumpExtraOperation(fsmd::Operation *op) {
  const std::string dst = getOpndName(op, op->getSpan() - 1);
  // The bit counts take the widths of their own result and operand.
  const unsigned resultWidth = bitWidthOf(op);
  switch (op->getOpcode()) {
  case ssdm::opc::HFAdd:
    dumpBinaryOperation(op, "+");
    return;
  case ssdm::opc::HFSub:
    dumpBinaryOperation(op, "-");
    return;
  case ssdm::opc::HFMul:
    dumpBinaryOperation(op, "*");
    return;
  case ssdm::opc::HFDiv:
    dumpBinaryOperation(op, "/");
    return;
  case ssdm::opc::HFRem:
    // The percent sign is what dumpBinaryOperation looks for, so a float or double remainder
    // becomes fmod here too.
    dumpBinaryOperation(op, "%");
    return;
  case ssdm::opc::HCmp:
    dumpOtherOperation(op);
    return;
  case ssdm::opc::HCast514:
  case ssdm::opc::HFPToSI:
  case ssdm::opc::HCast516:
  case ssdm::opc::HSIToFP:
    dumpCastOperation(op);
    return;
  case ssdm::opc::Sqrt:
  case ssdm::opc::Sqrt2:
    // The argument is operand 1, as for calls, whose arguments are also counted from 1.
    out().line(dst, " = sqrt(", getOpndName(op->getOprd(1), 0), ");");
    return;
  case ssdm::opc::Ctlz:
    // The operand's width is passed because the count depends on it: 00010000 has 3 leading zeros
    // in 8 bits, but the same value has 27 in 32 bits.
    out().line(dst, " = zvk_ctlz<", resultWidth, ", ", bitWidthOf(op->getOprd(1)), ">(", getOpndName(op->getOprd(1), 0),
               ");");
    return;
  case ssdm::opc::Cttz:
    out().line(dst, " = zvk_cttz<", resultWidth, ", ", bitWidthOf(op->getOprd(1)), ">(", getOpndName(op->getOprd(1), 0),
               ");");
    return;
  case ssdm::opc::Ctpop:
    // The number of ones is the same at any width, so no widths are passed.
    out().line(dst, " = zvk_ctpop(", getOpndName(op->getOprd(1), 0), ");");
    return;
  default:
    return;
  }
}

void CasWriter::writeHelperFunctions() {
  // Every model header that compares floating-point numbers carries the
  // helpers; the guard keeps one copy per translation unit.
  LineEmitter o = out();
  o.column0("#ifndef TREVALO_FCMP_HELPERS");
  o.column0("#define TREVALO_FCMP_HELPERS");
  for (const FcmpHelper &h : kFcmpHelpers) {
    // The parameters are double for both real types: a float converts to double exactly, so the
    // comparison keeps its outcome.
    o.begin() << "static inline int trevalo_fcmp_" << h.name << "(double X, double Y) { ";
    o.begin() << h.body;
  }
  o.column0("#endif");
  o.indentOnly();
  o.indentOnly();
}

std::string CasWriter::getCmpPredicateName(unsigned predicate) {
  switch (predicate) {
  case 1:
    return "oeq";
  case 2:
    return "ogt";
  case 3:
    return "oge";
  case 4:
    return "olt";
  case 5:
    return "ole";
  case 6:
    return "one";
  case 7:
    return "ord";
  case 8:
    return "uno";
  case 9:
    return "ueq";
  case 10:
    return "ugt";
  case 11:
    return "uge";
  case 12:
    return "ult";
  case 13:
    return "ule";
  case 14:
    return "une";
  case 32:
    return "==";
  case 33:
    return "!=";
  case 34:
  case 38:
    return ">";
  case 35:
  case 39:
    return ">=";
  case 36:
  case 40:
    return "<";
  case 37:
  case 41:
    return "<=";
  default:
    // This text is not valid C++, so a predicate without a name, such as 16, stops the generated
    // model from compiling.
    return "<Invalid CMP>";
  }
}

} // namespace fsmd
