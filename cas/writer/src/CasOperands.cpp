// Operand and value naming: how a result, a constant or a port is called in
// the generated code, the signed temporaries of signed arithmetic, the guard
// of a predicated operation, and the fetches of return values and phi
// copies.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

#include <llvm/ADT/StringExtras.h>
#include <llvm/Support/Casting.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <sstream>

namespace fsmd {

namespace {

// The part of a temporary's name that comes from a value's name: every
// character that cannot stand in an identifier becomes '_', so that the
// names of constants such as "-1" or "0.5" make valid temporaries.
std::string identifierPart(const std::string &name) {
  std::string s = name;
  return replaceNonIdentifierChars(s);
}

std::string tempName(fsmd::StgValue *v) { return getPrefix() + identifierPart(v->getName()); }

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

// A double as C++ source text that reads back as the same value: the
// shortest general-format text that round-trips, so 0.5 stays "0.5" and
// 0.1 stays "0.1"; infinities and NaNs, which have no literal, as the
// corresponding std::numeric_limits expressions.
std::string formatDoubleLiteral(double value) {
  if (std::isnan(value))
    return std::signbit(value) ? "-std::numeric_limits<double>::quiet_NaN()"
                               : "std::numeric_limits<double>::quiet_NaN()";
  if (std::isinf(value))
    return value < 0 ? "-std::numeric_limits<double>::infinity()" : "std::numeric_limits<double>::infinity()";
  // "-0" would be the integer 0, which has no sign.
  if (value == 0 && std::signbit(value))
    return "-0.0";
  std::string text;
  for (int precision = 6; precision <= 17; ++precision) {
    std::ostringstream os;
    os.imbue(std::locale::classic());
    os << std::setprecision(precision) << value;
    text = os.str();
    if (sameBits(std::strtod(text.c_str(), nullptr), value))
      break;
  }
  return text;
}

std::string CasWriter::genSignedTemp(fsmd::StgValue *v) {
  const std::string name = tempName(v);
  const unsigned w = bitWidthOf(v);
  out().line(w <= 64 ? "sc_int<" : "sc_bigint<", w, "> ", name, ";");
  return name;
}

std::string CasWriter::genUnsignedTemp(fsmd::StgValue *v) {
  const std::string name = tempName(v);
  const unsigned w = bitWidthOf(v);
  out().line(w <= 64 ? "sc_uint<" : "sc_biguint<", w, "> ", "__tmp__", name, ";");
  return name;
}

std::string CasWriter::getConstStgValueName(ssdm::Constant *c, bool isWrite, const std::string *writeValue) {
  if (!c)
    return "";
  switch (c->getConstType()) {
  case ssdm::Constant::ConstFloat:
    return formatDoubleLiteral(c->getDoubleValue());
  case ssdm::Constant::ConstArrayElem: {
    std::string text = identifierOfName(c->getArrayAccessName());
    const std::string index = std::to_string(c->getArrayAccessIdx());
    ssdm::SsdmObj *array = c->getArrayObj();
    // A constant array is declared as a memory wherever it lives.
    const bool memory = array && (array->isGlobalType() || array->isStaticType() || array->isConstArrayType());
    if (!memory)
      return text + "[" + index + "]";
    if (isWrite)
      return text + ".write(" + index + "," + (writeValue ? *writeValue : std::string()) + ")";
    return text + ".read(" + index + ")";
  }
  default:
    break;
  }
  const unsigned w = c->getBitWidth();
  // The value's own W bits, unsigned: the model's integers are all
  // unsigned, so a negative text such as "-1" for an 8-bit 255 would
  // compare and divide as a 64-bit number.
  if (w > 0 && c->getIntValue().getBitWidth() == w)
    return formatIntConstant(c->getIntValue(), false);
  // A constant whose value is known only by its text: read the text at the
  // constant's width, so that it prints as every other constant does.
  std::string s = c->getValue();
  const std::size_t digits = !s.empty() && s[0] == '-' ? 1 : 0;
  if (w > 0 && s.size() > digits && s.find_first_not_of("0123456789", digits) == std::string::npos) {
    const unsigned parseWidth = std::max<unsigned>(w, static_cast<unsigned>(s.size()) * 4 + 2);
    return formatIntConstant(llvm::APInt(parseWidth, s, 10).trunc(w), false);
  }
  if (w > 32)
    s += "ULL";
  return s;
}

CasWriter::ValueNames &CasWriter::namesOf(const fsmd::StgValue *v) {
  ValueNames &names = mValueNames[v];
  if (!names.hasIdentifier) {
    // Every port and value of this function and every callee port was
    // named by assignNames; a value of another function (a design global)
    // keeps the design's name of it.
    const auto *port = llvm::dyn_cast<fsmd::StgPort>(v);
    if (v->getFsmd() == mFsmd)
      names.identifier = identifierOfName(v->getName());
    else if (port && port->getPort() && port->getPort()->isGlobalType())
      names.identifier = formatGlobalName(v->getName());
    else
      names.identifier = formatValueName(v->getName());
    names.hasIdentifier = true;
  }
  return names;
}

const std::string &CasWriter::valueIdentifier(const fsmd::StgValue *v) { return namesOf(v).identifier; }

std::string CasWriter::getStgValueName(fsmd::StgValue *v, bool isWrite, const std::string *writeValue) {
  if (!v)
    return "";
  switch (v->getKind()) {
  case StgValue::KindOperation: {
    auto *op = llvm::cast<fsmd::Operation>(v);
    ValueNames &names = namesOf(op);
    if (!names.hasOperand) {
      // A one-state operation is its node's only one, and so its final one.
      fsmd::Operation *final = op->getSpan() <= 1 && op->getStep() == 1 ? op : nullptr;
      if (!final)
        for (fsmd::Operation *each : mFsmd->getOpVec(op->getNode()))
          if (each->getStep() == 1)
            final = each;
      names.slotted = final && DesignInfo::getAttribute(final).pipeIteration > 0;
      names.hasOperand = true;
    }
    return names.slotted ? names.identifier + "[_qrv_index]" : names.identifier;
  }
  case StgValue::KindConst:
    return getConstStgValueName(llvm::cast<fsmd::StgConst>(v)->getConstant(), isWrite, writeValue);
  case StgValue::KindPort: {
    auto *port = llvm::cast<fsmd::StgPort>(v);
    std::string name = valueIdentifier(port);
    if (isInOutPointerPort(port->getPort()))
      name += isWrite ? "_qrv_o" : "_qrv_i";
    return name;
  }
  default:
    return "";
  }
}

std::string CasWriter::getOpndName(fsmd::StgValue *v, int index) {
  std::string name = getStgValueName(v, false, nullptr);
  if (auto *op = llvm::dyn_cast_or_null<fsmd::Operation>(v)) {
    // A value of another pipeline, read inside this one, was copied into
    // element 0 when its loop ended; this pipeline's slot index would pick
    // an element of that pipeline's iterations.
    static const std::string slot = "[_qrv_index]";
    if (mPrintingPipeline) {
      fsmd::Pipeline *own = getPipelineOfOp(op);
      const std::size_t at = own && own != mPrintingPipeline ? name.find(slot) : std::string::npos;
      if (at != std::string::npos)
        name.replace(at, slot.size(), "[0]");
    }
    if (op->getSpan() >= 2)
      name += "[" + std::to_string(index) + "]";
  }
  return name;
}

std::string CasWriter::getProductString(const ssdm::Predicate::Literal &literal) {
  const ssdm::Predicate::Term *term = literal.getPointer();
  if (!term)
    return "";
  const std::string number = llvm::toString(term->second, 10, false);
  const std::string name = getOpndName(fsmd::Fsmd::getStgValue(term->first), 0);
  return name + (literal.isInverted() ? " != " : " == ") + number;
}

void CasWriter::dumpPredicate(ssdm::Predicate *predicate) {
  std::string text = "if (";
  if (predicate) {
    bool firstProduct = true;
    for (auto it = predicate->begin(); it != predicate->end(); ++it) {
      if (!firstProduct)
        text += " || ";
      firstProduct = false;
      bool firstLiteral = true;
      for (const ssdm::Predicate::Literal &literal : *it) {
        if (!firstLiteral)
          text += " && ";
        firstLiteral = false;
        text += "(";
        text += getProductString(literal);
        text += ")";
      }
    }
  }
  text += ")";
  out().line(text);
}

bool CasWriter::openPredicateGuard(ssdm::Predicate *predicate) {
  if (!predicate || predicate->isTrue())
    return false;
  dumpPredicate(predicate);
  LineEmitter o = out();
  o.line("{");
  o.enter();
  return true;
}

void CasWriter::closePredicateGuard(bool guarded) {
  if (!guarded)
    return;
  LineEmitter o = out();
  o.leave();
  o.line("}");
}

void CasWriter::dumpFetchReturnValue(fsmd::Operation *call) {
  fsmd::Fsmd *callee = call ? call->getDownStg() : nullptr;
  if (!callee)
    return;
  const unsigned n = GetNumReturnValue(callee);
  LineEmitter o = out();
  if (n == 0)
    return;
  if (n == 1) {
    o.line(getOpndName(call, 0), " = ", returnSignal(callee, 0), ";");
    return;
  }
  for (fsmd::Dataflow *df : call->getOutDataflows()) {
    fsmd::Operation *sink = df->getSinkOp();
    if (!sink || sink->getOpcode() != ssdm::opc::ExtractValue)
      continue;
    o.line(getOpndName(sink, 0), " = ", returnSignal(callee, static_cast<int>(sink->getNode()->getGRIIndex())), ";");
  }
}

std::string CasWriter::structureField(fsmd::StgValue *structure, unsigned k) {
  // Down the chain of insertvalues to the one that set field k, or to the
  // call or constant the chain starts from. The operands of an operation of
  // several states belong to its issuing step.
  for (fsmd::StgValue *v = structure; auto *op = llvm::dyn_cast_or_null<fsmd::Operation>(v);) {
    if (auto *issue = llvm::dyn_cast_or_null<fsmd::Operation>(fsmd::Fsmd::getStgValue(op->getNode())))
      op = issue;
    if (op->getOpcode() == ssdm::opc::Call && op->getDownStg())
      return returnSignal(op->getDownStg(), static_cast<int>(k));
    if (op->getOpcode() != ssdm::opc::InsertValue)
      break;
    if (op->getNode()->getIVIIndex() == k)
      return getOpndName(op->getOprd(1), 0);
    v = op->getOprd(0);
  }
  return "0";
}

std::string CasWriter::getPhiNodeName(fsmd::StgValue *user, fsmd::Operation *phi, bool nextIteration) {
  std::string name = phiCopyName(getOpndName(phi, phi->getSpan() - 1));

  fsmd::Pipeline *phiPipeline = mFsmd->getPipeline(phi->getState());
  if (!user || !phiPipeline)
    return name;

  static const std::string slot = "[_qrv_index]";
  const std::size_t at = name.find(slot);
  if (at == std::string::npos)
    return name;
  fsmd::Pipeline *userPipeline = nullptr;
  if (auto *userOp = llvm::dyn_cast<fsmd::Operation>(user))
    userPipeline = mFsmd->getPipeline(userOp->getState());
  if (userPipeline != phiPipeline)
    name.replace(at, slot.size(), "[0]");
  else if (nextIteration)
    name.replace(at, slot.size(), "[getModuloAdd(_qrv_index, 1, _qrv_Iteration)]");
  return name;
}

void CasWriter::dumpFetchPhiFromCopy(fsmd::Operation *phi) {
  out().line(getOpndName(phi, phi->getSpan() - 1), " = ", getPhiNodeName(nullptr, phi, false), ";");
}

std::string CasWriter::getGetResultDstName(fsmd::Operation *, unsigned) { return ""; }

} // namespace fsmd
