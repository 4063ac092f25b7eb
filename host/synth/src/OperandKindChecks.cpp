// Integers and reals where each operation computes on one kind: a model
// prints an operation for the kind it means (an integer as a SystemC
// integer, a real as a C++ float or double), so an operand or a result of
// the other kind gives code that does not compile or computes something
// else. Likewise a value of another type than the place it goes to (a
// return, a port, a callee's port). Each is refused at its place with what
// to write instead.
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

enum class Kind { Integer, Real, Other };

Kind kindOf(const ssdm::Type *t) {
  if (!t)
    return Kind::Other;
  switch (t->getTypeID()) {
  case ssdm::Type::IntegerTyID:
    return Kind::Integer;
  case ssdm::Type::FloatTyID:
  case ssdm::Type::DoubleTyID:
    return Kind::Real;
  default:
    return Kind::Other;
  }
}

std::string typeName(const ssdm::Type *t) {
  switch (kindOf(t)) {
  case Kind::Integer:
    return "i" + std::to_string(t->getBitWidth());
  case Kind::Real:
    return t->getTypeID() == ssdm::Type::FloatTyID ? "float" : "double";
  default:
    return t && t->isVoidTy() ? "void" : "a structure or pointer";
  }
}

// Operand 0 of the built node of these is the called function or
// intrinsic; the design's operands follow it.
bool takesCalleeFirst(unsigned opcode) {
  return opcode == ssdm::opc::Call || opcode == ssdm::opc::Sqrt || opcode == ssdm::opc::Sqrt2 ||
         (opcode >= ssdm::opc::Ctlz && opcode <= ssdm::opc::Ctpop) || opcode >= ssdm::opc::BitSelect;
}

// What an operation of one kind of numbers takes and gives.
struct Rule {
  Kind operands;      // every data operand, Other: left to other checks
  Kind result;        // Other: any
  const char *advice; // what to write instead
};

const char *const kIntegerOps = "compute reals with fadd, fsub, fmul, fdiv or frem, or bitcast them to integers first";
const char *const kRealOps = "compute integers with add, sub, mul, udiv, sdiv, urem or srem, or convert them with "
                             "uitofp or sitofp first";
const char *const kToReal = "convert a real with fpext or fptrunc";
const char *const kToInt = "convert an integer with trunc, zext or sext";
const char *const kRealCast = "convert an integer with uitofp or sitofp";
const char *const kIntCast = "convert a real with fptoui or fptosi";
const char *const kSqrt = "convert an integer with uitofp or sitofp first";
const char *const kBits = "bitcast a real to an integer of its size first";

bool ruleOf(unsigned opcode, Rule &rule) {
  using namespace ssdm::opc;
  switch (opcode) {
  case Add:
  case Sub:
  case Mul:
  case UDiv:
  case SDiv:
  case URem:
  case SRem:
  case Shl:
  case LShr:
  case AShr:
  case And:
  case Or:
  case Xor:
    rule = {Kind::Integer, Kind::Integer, kIntegerOps};
    return true;
  case FAdd:
  case FSub:
  case FMul:
  case FDiv:
  case FRem:
  case HFAdd:
  case HFSub:
  case HFMul:
  case HFDiv:
  case HFRem:
    rule = {Kind::Real, Kind::Real, kRealOps};
    return true;
  case Trunc:
  case ZExt:
  case SExt:
    rule = {Kind::Integer, Kind::Integer, kIntCast};
    return true;
  case FPToUI:
  case FPToSI:
  case HFPToSI:
    rule = {Kind::Real, Kind::Integer, kToInt};
    return true;
  case UIToFP:
  case SIToFP:
  case HSIToFP:
    rule = {Kind::Integer, Kind::Real, kToReal};
    return true;
  case FPTrunc:
  case FPExt:
    rule = {Kind::Real, Kind::Real, kRealCast};
    return true;
  case Sqrt:
  case Sqrt2:
    rule = {Kind::Real, Kind::Real, kSqrt};
    return true;
  default:
    if ((opcode >= Ctlz && opcode <= Ctpop) || (opcode >= BitSelect && opcode <= NorReduce)) {
      rule = {Kind::Integer, Kind::Integer, kBits};
      return true;
    }
    return false;
  }
}

const char *kindText(Kind k) { return k == Kind::Integer ? "an integer" : "a real"; }

// Compare predicates: 0 and 15 (false, true) take either kind, 1 to 14
// compare reals, 32 to 41 integers.
void refuseComparedKind(const OpSpec &o, const ssdm::Type *operand) {
  const unsigned p = o.cmpPredicate;
  if (p == 0 || p == 15)
    return;
  const std::string name = ssdm::getOpcodeName(o.opcode);
  if (p > 15 && p < 32)
    throw DesignError(o.where, std::to_string(p) + " is no compare predicate; give 0 to 15 (false, oeq ... une, "
                                                   "true) for reals or 32 to 41 (eq ... sle) for integers");
  const Kind want = p < 15 ? Kind::Real : Kind::Integer;
  const Kind have = kindOf(operand);
  if (have == Kind::Other || have == want || o.operands.empty())
    return;
  throw DesignError(o.operands[0].where,
                    "the operand is " + typeName(operand) + "; the predicate of this " + name + " compares " +
                        (want == Kind::Real ? "reals: compare integers with eq, ne, iugt, iuge, iult, iule, sgt, "
                                              "sge, slt or sle"
                                            : "integers: compare reals with oeq ... une (or ord, uno)"));
}

// The widths of the integer casts: trunc narrows, zext and sext widen.
void refuseCastWidths(const OpSpec &o, const ssdm::Type *from, const ssdm::Type *to) {
  if (kindOf(from) != Kind::Integer || kindOf(to) != Kind::Integer)
    return;
  const unsigned fw = from->getBitWidth(), tw = to->getBitWidth();
  const bool narrows = o.opcode == ssdm::opc::Trunc;
  if (narrows ? tw < fw : tw > fw)
    return;
  const std::string name = ssdm::getOpcodeName(o.opcode);
  throw DesignError(o.where, name + " of " + typeName(from) + " to " + typeName(to) + ": " + name + " makes a " +
                                 (narrows ? "narrower" : "wider") + " integer; use " +
                                 (narrows ? "zext or sext to widen" : "trunc to narrow") +
                                 (fw == tw ? ", or the value itself" : ""));
}

// A concatenation gives exactly the bits of its operands.
void refuseConcatWidth(const OpSpec &o, const std::vector<const ssdm::Type *> &operands, const ssdm::Type *result) {
  unsigned long long bits = 0;
  for (const ssdm::Type *t : operands) {
    if (kindOf(t) != Kind::Integer)
      return;
    bits += t->getBitWidth();
  }
  if (kindOf(result) != Kind::Integer || result->getBitWidth() == bits)
    return;
  throw DesignError(o.where, "concat of " + std::to_string(bits) + " bits gives " + typeName(result) + "; give it i" +
                                 std::to_string(bits) + ", and trunc or zext the result");
}

// A bit cast of a real moves its bits through a C++ integer of at most 64
// bits; a wider integer is a SystemC big integer, which holds no real.
void refuseWideBitCast(const OpSpec &o, const ssdm::Type *from, const ssdm::Type *to) {
  const Kind fk = kindOf(from), tk = kindOf(to);
  if (fk == tk || fk == Kind::Other || tk == Kind::Other)
    return;
  const ssdm::Type *integer = fk == Kind::Integer ? from : to;
  if (integer->getBitWidth() <= 64)
    return;
  throw DesignError(o.where, "a bit cast between " + typeName(from) + " and " + typeName(to) +
                                 " cannot be modelled; bitcast a real to an integer of its size (i32 or i64) and "
                                 "widen that with zext, or convert with uitofp, sitofp, fptoui or fptosi");
}

bool isScalar(const ssdm::Type *t) { return kindOf(t) != Kind::Other; }

// Whether a model's assignment of a t value to a u object keeps its
// meaning: between integers of at most 64 bits it cuts or zero-extends, as
// C++ does, and between float and double it rounds; an integer taken as a
// real (or the other way) changes its value, and a SystemC big integer
// takes and gives no other type.
bool assignsAlike(const ssdm::Type *t, const ssdm::Type *u) {
  if (t == u || kindOf(t) != kindOf(u))
    return t == u;
  return kindOf(t) == Kind::Real || (t->getBitWidth() <= 64 && u->getBitWidth() <= 64);
}

// Values that travel as they stand between places of declared types: the
// value returned, a value written to a port or read from one, an argument
// of a plain port of a callee and a call's result. A model assigns or
// binds them to a SystemC object of that type.
void refuseOtherTypedValues(const OpSpec &o, const ssdm::Node *node, const std::vector<const ssdm::Type *> &operands,
                            const ssdm::Cdfg *own) {
  const std::string name = ssdm::getOpcodeName(o.opcode);
  auto refuse = [&](std::size_t i, const ssdm::Type *want, const std::string &what) {
    const ssdm::Type *have = i < operands.size() ? operands[i] : nullptr;
    if (!isScalar(have) || !isScalar(want) || assignsAlike(have, want))
      return;
    throw DesignError(o.operands[i].where, "the operand is " + typeName(have) + "; " + what + " is " + typeName(want) +
                                               ": convert it to that type first");
  };
  if (o.opcode == ssdm::opc::Ret && !operands.empty()) {
    refuse(0, own->getType(), "the function's return type");
  } else if (o.opcode == ssdm::opc::IfWrite || o.opcode == ssdm::opc::IfNbWrite) {
    const std::vector<ssdm::Edge *> &preds = node->getPreds();
    const std::size_t ports = operands.size() / 2; // the ports first, then one value for each
    for (std::size_t i = 0; i < ports && 1 + i < preds.size(); ++i) {
      const auto *port = llvm::dyn_cast_or_null<ssdm::Port>(preds[1 + i]->getSource());
      if (port)
        refuse(ports + i, pointee(port->getType()), "the port '" + port->getName() + "'");
    }
  } else if ((o.opcode == ssdm::opc::IfRead || o.opcode == ssdm::opc::IfNbRead) && operands.size() == 1) {
    const std::vector<ssdm::Edge *> &preds = node->getPreds();
    const auto *port = preds.size() > 1 ? llvm::dyn_cast_or_null<ssdm::Port>(preds[1]->getSource()) : nullptr;
    const ssdm::Type *read = port ? pointee(port->getType()) : nullptr;
    if (isScalar(read) && isScalar(node->getType()) && !assignsAlike(read, node->getType()))
      throw DesignError(o.where, name + " gives " + typeName(node->getType()) + ", but the port '" + port->getName() +
                                     "' is " + typeName(read) + ": read the port's type and convert the value");
  } else if (o.opcode == ssdm::opc::Call && node->getCallee()) {
    const ssdm::Cdfg *callee = node->getCallee();
    const std::vector<ssdm::Port *> &ports = callee->getPorts();
    for (std::size_t i = 0; i < operands.size() && i < ports.size(); ++i)
      if (ports[i]->getIfType() == ssdm::Port::IfWire)
        refuse(i, pointee(ports[i]->getType()),
               "the port '" + ports[i]->getName() + "' of '" + callee->getName() + "'");
    const ssdm::Type *returned = callee->getType();
    if (isScalar(returned) && isScalar(node->getType()) && !assignsAlike(returned, node->getType()))
      throw DesignError(o.where, "the call's type is " + typeName(node->getType()) + "; '" + callee->getName() +
                                     "' returns " + typeName(returned) + ": give the call that type");
  }
}

} // namespace

void refuseOperandsOfOtherKinds(const FunctionSpec &f, const Design &design, std::size_t index) {
  const ssdm::Cdfg *cdfg = design.getFunctions().at(index)->getCdfg();
  const std::vector<ssdm::Node *> &nodes = cdfg->getNodes();
  std::size_t k = 0;
  std::vector<const ssdm::Type *> operands;
  for (const BlockSpec &b : f.blocks)
    for (const OpSpec &o : b.ops) {
      if (k >= nodes.size())
        return;
      const ssdm::Node *node = nodes[k++];
      const std::size_t first = takesCalleeFirst(o.opcode) ? 1 : 0;
      const std::vector<ssdm::Edge *> &preds = node->getPreds();
      operands.clear();
      for (std::size_t i = 0; i < o.operands.size() && first + i < preds.size(); ++i)
        operands.push_back(preds[first + i]->getSource() ? preds[first + i]->getSource()->getType() : nullptr);
      const ssdm::Type *result = node->getType();
      refuseOtherTypedValues(o, node, operands, cdfg);

      if (o.opcode == ssdm::opc::ICmp || o.opcode == ssdm::opc::FCmp || o.opcode == ssdm::opc::HCmp) {
        refuseComparedKind(o, operands.empty() ? nullptr : operands[0]);
        continue;
      }
      if (o.opcode == ssdm::opc::BitCast && !operands.empty())
        refuseWideBitCast(o, operands[0], result);
      Rule rule{};
      if (!ruleOf(o.opcode, rule))
        continue;
      const std::string name = ssdm::getOpcodeName(o.opcode);
      for (std::size_t i = 0; i < operands.size(); ++i) {
        const Kind have = kindOf(operands[i]);
        if (have == Kind::Other || have == rule.operands)
          continue;
        throw DesignError(o.operands[i].where, "the operand is " + typeName(operands[i]) + "; " + name + " takes " +
                                                   kindText(rule.operands) + ": " + rule.advice);
      }
      const Kind gives = kindOf(result);
      if (gives != Kind::Other && gives != rule.result)
        throw DesignError(o.where,
                          name + " gives " + kindText(rule.result) + ", not " + typeName(result) + ": " + rule.advice);
      if (o.opcode == ssdm::opc::Trunc || o.opcode == ssdm::opc::ZExt || o.opcode == ssdm::opc::SExt)
        refuseCastWidths(o, operands.empty() ? nullptr : operands[0], result);
      if (o.opcode == ssdm::opc::Concat)
        refuseConcatWidth(o, operands, result);
    }
}

} // namespace synth
