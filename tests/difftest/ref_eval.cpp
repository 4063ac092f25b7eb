// kelq-ref-eval: a second, independent account of what a design computes.
// It loads a design file through the design loader and executes the top
// function's operations from their C and LLVM meaning, never looking at what
// the model writer prints.
//
//   kelq-ref-eval DESIGN.json VECTORS [PORT=PLACES...]
//
// VECTORS holds one input vector a line: one word per input port of the top
// function, in port order. Integers are hexadecimal (their bit pattern at
// the port's width), reals are C99 hexadecimal floats; a FIFO port's word
// lists the words it holds, joined by commas ("-" for none). For each vector one
// line is printed: the values written to the output ports, in port order,
// then the return value (if any), in the same notation. Calls run their
// callee the same way; local arrays and scalars (alloca) are read only
// where they were stored in the same call. A callee's array and FIFO ports
// are the caller's arrays and FIFOs. A dataflow top (one that has a
// dataflow pipeline) loops for ever: its processes run in call order, each
// iteration to its end, and the run ends when a read finds the input FIFO
// empty at the start of an iteration. A non-blocking read of an empty FIFO
// takes nothing and leaves a value that nothing may read; a non-blocking
// write into a full FIFO is dropped. An output FIFO of the top holds as
// many words as PORT=PLACES gives (any number without it) during a call.
// A design it cannot execute is refused with a message and exit status 2.
#include "ssdm/BasicBlock.h"
#include "ssdm/Cdfg.h"
#include "ssdm/Edge.h"
#include "ssdm/Node.h"
#include "ssdm/Opcodes.h"
#include "ssdm/SsdmObj.h"
#include "ssdm/Type.h"
#include "fsmd/Fsmd.h"
#include "fsmd/Operation.h"
#include "ssdm/Predicate.h"
#include "synth/Design.h"
#include "synth/DesignLoader.h"

#include <llvm/ADT/APFloat.h>
#include <llvm/ADT/APInt.h>
#include <llvm/ADT/APSInt.h>
#include <llvm/ADT/SmallString.h>
#include <llvm/ADT/StringRef.h>
#include <llvm/Support/Casting.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using llvm::APInt;

struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A value of the design: an integer of its type's width, or a real.
struct Value {
  enum Kind { Int, Float, Double, Ptr, Struct } kind = Int;
  APInt i{1, 0};
  double d = 0.0;                      // Float: the float value, exactly representable
  const ssdm::SsdmObj *base = nullptr; // Ptr: the allocation and its element
  unsigned index = 0;
  std::vector<Value> fifo;   // a FIFO port's words, oldest first
  bool unset = false;        // a non-blocking read that found no word
  std::vector<Value> fields; // Struct: the value of each field
};

bool isFifo(const ssdm::Port *p) { return p->getIfType() == ssdm::Port::IfFifo; }

// A port that passes a pointer to one value (not a FIFO, memory or array):
// loads and stores reach the value, which is a one-element cell of memory.
bool isValuePointer(const ssdm::Port *p) {
  return p->getType() && p->getType()->isPointerTy() && p->getIfType() == ssdm::Port::IfWire && p->getArraySize() == 0;
}

// Whether a vector gives the port a word, and whether a call gives one back.
bool takesInput(const ssdm::Port *p) {
  return p->getDirection() == ssdm::Port::DirIn || (isValuePointer(p) && p->getDirection() == ssdm::Port::DirInOut);
}
bool givesOutput(const ssdm::Port *p) {
  return p->getDirection() == ssdm::Port::DirOut || (isValuePointer(p) && p->getDirection() == ssdm::Port::DirInOut);
}

Value intValue(const APInt &v) {
  Value r;
  r.i = v;
  return r;
}
Value realValue(Value::Kind kind, double d) {
  Value r;
  r.kind = kind;
  r.d = kind == Value::Float ? static_cast<double>(static_cast<float>(d)) : d;
  return r;
}

Value::Kind kindOf(const ssdm::Type *t) {
  if (!t)
    throw Refusal("a value without a type");
  switch (t->getTypeID()) {
  case ssdm::Type::StructTyID:
    return Value::Struct;
  case ssdm::Type::FloatTyID:
    return Value::Float;
  case ssdm::Type::DoubleTyID:
    return Value::Double;
  case ssdm::Type::IntegerTyID:
    return Value::Int;
  default:
    throw Refusal("only integer, float and double values are executed");
  }
}

std::string hexOf(const APInt &v) {
  llvm::SmallString<40> text;
  v.toString(text, 16, /*Signed=*/false);
  return std::string(text.begin(), text.end());
}

std::string format(const Value &v);

// A FIFO's words joined by commas; "-" for none.
std::string formatFifo(const std::vector<Value> &words) {
  std::string text;
  for (const Value &w : words)
    text += (text.empty() ? "" : ",") + format(w);
  return text.empty() ? "-" : text;
}

std::string format(const Value &v) {
  if (v.kind == Value::Int)
    return hexOf(v.i);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", v.d);
  return buf;
}

Value parse(const std::string &word, const ssdm::Type *t);

// A FIFO port's word list: words joined by commas, "-" for none.
Value parseFifo(const std::string &text, const ssdm::Type *t) {
  Value v;
  std::istringstream words(text == "-" ? "" : text);
  std::string word;
  while (std::getline(words, word, ','))
    v.fifo.push_back(parse(word, t));
  return v;
}

Value parse(const std::string &word, const ssdm::Type *t) {
  const Value::Kind kind = kindOf(t);
  if (kind != Value::Int)
    return realValue(kind, std::strtod(word.c_str(), nullptr));
  const unsigned w = t->getBitWidth();
  // Parse at a width that holds every hex digit, then cut to the port.
  const unsigned wide = std::max<unsigned>(w, 4 * static_cast<unsigned>(word.size()) + 4);
  return intValue(APInt(wide, llvm::StringRef(word), 16).trunc(w));
}

// The input stream of a dataflow top ran out.
struct StreamEnd {};

class Evaluator {
public:
  Evaluator(const ssdm::Cdfg &f, const synth::Design &design, unsigned depth = 0)
      : mFn(f), mDesign(design), mDepth(depth) {
    for (const fsmd::Fsmd *s : design.getFunctions())
      if (s->getCdfg() == &f)
        mFsmd = s;
    if (!mFsmd)
      throw Refusal("function '" + f.getName() + "' has no schedule");
  }

  // Runs one call; returns the output-port values in port order and then
  // the return value.
  std::vector<Value> run(const std::vector<Value> &inputs) {
    mValues.clear();
    mWritten.clear();
    if (!mDepth) {
      mMemory->clear();
      mQueues->clear();
      *mReads = *mWrites = 0;
      *mEndless = !mFsmd->getDfPipelines().empty();
    }
    unsigned k = 0;
    for (ssdm::Port *p : mFn.getPorts()) {
      // A pointer a caller passes is the caller's value.
      if (mPointerBound.count(p))
        continue;
      std::optional<Value> word;
      if (takesInput(p) && !mChan.count(p)) {
        if (k >= inputs.size())
          throw Refusal("too few inputs in a vector");
        if (isFifo(p))
          (*mQueues)[p].assign(inputs[k].fifo.begin(), inputs[k].fifo.end());
        word = mPortIn[p] = inputs[k++];
      }
      if (isValuePointer(p)) {
        (*mMemory)[p].assign(1, word);
        Value cell;
        cell.kind = Value::Ptr;
        cell.base = p;
        mPortIn[p] = cell;
      }
    }
    const auto &blocks = mFn.getBasicBlocks();
    if (blocks.empty())
      throw Refusal("a function without blocks");
    const ssdm::BasicBlock *block = blocks.front();
    const ssdm::BasicBlock *from = nullptr;
    Value result;
    bool returned = false;
    // FIFO reads and writes at the start of the block being run: an
    // endless top's stream may end only between iterations.
    std::size_t readsBefore = *mReads;
    std::size_t wordsBefore = *mWrites;
    try {
      for (unsigned steps = 0; !returned; ++steps) {
        readsBefore = *mReads;
        wordsBefore = *mWrites;
        if (steps > 1000000)
          throw Refusal("more than a million blocks executed");
        // Phis read the values of the edge taken, all before any is set.
        std::vector<std::pair<const ssdm::Node *, Value>> phis;
        for (const ssdm::Node *n : block->getNodes())
          if (n->getOpcode() == ssdm::opc::PHI)
            phis.emplace_back(n, phiValue(*n, from));
        for (auto &[n, v] : phis)
          mValues[n] = v;
        const ssdm::BasicBlock *next = nullptr;
        for (const ssdm::Node *n : block->getNodes()) {
          if (n->getOpcode() == ssdm::opc::PHI)
            continue;
          if (n->isTerminator()) {
            next = terminate(*n, result, returned);
            break;
          }
          if (guardHolds(*n))
            exec(*n);
        }
        if (!returned && !next)
          throw Refusal("block '" + block->getName() + "' ends without a terminator");
        from = block;
        block = next;
      }
    } catch (const StreamEnd &) {
      if (mDepth)
        throw;
      if (*mReads != readsBefore || *mWrites != wordsBefore)
        throw Refusal("the input stream ends inside an iteration");
    }
    if (mDepth)
      return mFn.hasValueReturn() ? std::vector<Value>{result} : std::vector<Value>{};
    for (ssdm::Port *p : mFn.getPorts())
      if (isFifo(p) && p->getDirection() == ssdm::Port::DirIn) {
        if (!(*mQueues)[p].empty())
          throw Refusal("input FIFO '" + p->getName() + "' keeps words no read takes");
      }
    std::vector<Value> out;
    for (ssdm::Port *p : mFn.getPorts())
      if (isFifo(p) && p->getDirection() == ssdm::Port::DirOut) {
        Value v;
        const auto &q = (*mQueues)[p];
        v.fifo.assign(q.begin(), q.end());
        out.push_back(v);
      } else if (isValuePointer(p) && givesOutput(p)) {
        const std::optional<Value> &cell = mMemory->at(p).at(0);
        if (!cell)
          throw Refusal("output pointer '" + p->getName() + "' is never stored to");
        out.push_back(*cell);
      } else if (p->getDirection() == ssdm::Port::DirOut) {
        auto it = mWritten.find(p);
        if (it == mWritten.end())
          throw Refusal("output port '" + p->getName() + "' is never written");
        out.push_back(it->second);
      }
    if (mFn.hasValueReturn())
      out.push_back(result);
    return out;
  }

private:
  // Data operands in order: control edges left out, and for the call-like
  // opcodes the leading callee operand too.
  std::vector<const ssdm::SsdmObj *> operands(const ssdm::Node &n) const {
    std::vector<const ssdm::SsdmObj *> ops;
    for (const ssdm::Edge *e : n.getPreds())
      if (!e->isControl())
        ops.push_back(e->getSource());
    const unsigned op = n.getOpcode();
    const bool calleeFirst = op == ssdm::opc::Call || op == ssdm::opc::Sqrt || op == ssdm::opc::Sqrt2 ||
                             op == ssdm::opc::Ctlz || op == ssdm::opc::Cttz || op == ssdm::opc::Ctpop ||
                             (op >= 1000 && op <= 1211) || (op >= 2000 && op <= 2202);
    if (calleeFirst && !ops.empty())
      ops.erase(ops.begin());
    return ops;
  }

  Value valueOf(const ssdm::SsdmObj *o) const {
    if (auto *n = llvm::dyn_cast<ssdm::Node>(o)) {
      auto it = mValues.find(n);
      if (it == mValues.end())
        throw Refusal("operation '" + n->getName() + "' is read before it is executed");
      if (it->second.unset)
        throw Refusal("'" + n->getName() + "', a non-blocking read of an empty FIFO, is read");
      return it->second;
    }
    if (auto *c = llvm::dyn_cast<ssdm::Constant>(o)) {
      if (c->getConstType() == ssdm::Constant::ConstInt)
        return intValue(c->getIntValue());
      if (c->getConstType() == ssdm::Constant::ConstFloat)
        return realValue(kindOf(c->getType()), c->getDoubleValue());
      throw Refusal("array-element constants are not executed");
    }
    // A call may pass a port of its caller straight to its callee.
    if (auto *p = llvm::dyn_cast<ssdm::Port>(o)) {
      auto it = mPortIn.find(p);
      if (it != mPortIn.end())
        return it->second;
    }
    throw Refusal("a port '" + o->getName() + "' used as a value");
  }

  Value phiValue(const ssdm::Node &n, const ssdm::BasicBlock *from) const {
    for (unsigned k = 0; k < n.getNumIncomings(); ++k)
      if (n.getIncomingBblk(k) == from)
        return valueOf(n.getIncomingEdge(k)->getSource());
    throw Refusal("phi '" + n.getName() + "' has no operand for the edge taken");
  }

  const ssdm::BasicBlock *terminate(const ssdm::Node &n, Value &result, bool &returned) {
    const auto ops = operands(n);
    switch (n.getOpcode()) {
    case ssdm::opc::Ret:
      if (!ops.empty())
        result = valueOf(ops[0]);
      returned = true;
      return nullptr;
    case ssdm::opc::Br:
      if (n.getNumBranches() == 1)
        return n.getBranch(0);
      return valueOf(ops.at(0)).i.getBoolValue() ? n.getBranch(0) : n.getBranch(1);
    case ssdm::opc::Switch: {
      const APInt v = valueOf(ops.at(0)).i;
      const ssdm::BasicBlock *dflt = nullptr;
      for (unsigned k = 0; k < n.getNumBranches(); ++k) {
        const ssdm::Edge *c = n.getCondValue(k);
        if (!c) {
          dflt = n.getBranch(k);
          continue;
        }
        if (valueOf(c->getSource()).i == v)
          return n.getBranch(k);
      }
      if (!dflt)
        throw Refusal("switch without a matching case or default");
      return dflt;
    }
    default:
      throw Refusal("terminator opcode " + std::to_string(n.getOpcode()) + " is not executed");
    }
  }

  void exec(const ssdm::Node &n) {
    const auto ops = operands(n);
    auto arg = [&](unsigned k) { return valueOf(ops.at(k)); };
    const unsigned op = n.getOpcode();
    Value r;
    switch (op) {
    case ssdm::opc::IfRead: {
      auto *p = llvm::dyn_cast<ssdm::Port>(ops.at(0));
      if (!p || !(mPortIn.count(p) || mChan.count(p)))
        throw Refusal("ifread of something that is no input port");
      if (isFifo(p)) {
        auto &q = (*mQueues)[chan(p)];
        if (q.empty() && *mEndless && llvm::isa<ssdm::Port>(chan(p)))
          throw StreamEnd();
        if (q.empty())
          throw Refusal("ifread '" + n.getName() + "' of an empty FIFO");
        r = q.front();
        q.pop_front();
        ++*mReads;
        break;
      }
      r = mPortIn.at(p);
      break;
    }
    case ssdm::opc::IfNbRead: {
      auto *p = llvm::dyn_cast<ssdm::Port>(ops.at(0));
      if (!p || !isFifo(p) || !(mPortIn.count(p) || mChan.count(p)))
        throw Refusal("ifnbread of something that is no input FIFO");
      auto &q = (*mQueues)[chan(p)];
      if (q.empty()) {
        r.unset = true;
        break;
      }
      r = q.front();
      q.pop_front();
      ++*mReads;
      break;
    }
    case ssdm::opc::IfNbWrite: {
      auto *p = llvm::dyn_cast<ssdm::Port>(ops.at(0));
      if (!p || !isFifo(p))
        throw Refusal("ifnbwrite to something that is no FIFO");
      auto &q = (*mQueues)[chan(p)];
      const auto places = mPlaces->find(chan(p));
      if (places != mPlaces->end() && q.size() >= places->second)
        return;
      q.push_back(arg(1));
      ++*mWrites;
      return;
    }
    case ssdm::opc::IfWrite: {
      auto *p = llvm::dyn_cast<ssdm::Port>(ops.at(0));
      if (!p)
        throw Refusal("ifwrite to something that is no port");
      if (isFifo(p)) {
        (*mQueues)[chan(p)].push_back(arg(1));
        ++*mWrites;
        return;
      }
      mWritten[p] = arg(1);
      return;
    }
    case ssdm::opc::Alloca: {
      // Every element starts unset: a design reads only what it stored.
      const unsigned size = std::max(1u, n.getArraySize());
      (*mMemory)[&n].assign(size, std::nullopt);
      r.kind = Value::Ptr;
      r.base = &n;
      break;
    }
    case ssdm::opc::GetElementPtr: {
      const Value b = arg(0);
      if (b.kind != Value::Ptr || !n.isGetArrayAddress() || ops.size() != 3)
        throw Refusal("getelementptr '" + n.getName() + "' is no element of a local array");
      const APInt k = arg(2).i;
      if (k.uge(mMemory->at(b.base).size()))
        throw Refusal("getelementptr '" + n.getName() + "' is out of bounds");
      r = b;
      r.index = static_cast<unsigned>(k.getZExtValue());
      break;
    }
    case ssdm::opc::Load: {
      const Value a = arg(0);
      if (a.kind != Value::Ptr)
        throw Refusal("load '" + n.getName() + "' from no local variable");
      const auto &cell = mMemory->at(a.base).at(a.index);
      if (!cell)
        throw Refusal("load '" + n.getName() + "' reads an element never stored");
      r = *cell;
      break;
    }
    case ssdm::opc::Store: {
      const Value a = arg(1);
      if (a.kind != Value::Ptr)
        throw Refusal("a store to no local variable");
      mMemory->at(a.base).at(a.index) = arg(0);
      return;
    }
    case ssdm::opc::Call: {
      const ssdm::Cdfg *callee = n.getCallee();
      if (!callee || mDepth > 64)
        throw Refusal("call '" + n.getName() + "' of no function, or nested too deep");
      std::vector<Value> in;
      unsigned k = 0;
      Evaluator sub(*callee, mDesign, mDepth + 1);
      sub.share(*this);
      for (ssdm::Port *p : callee->getPorts()) {
        const ssdm::SsdmObj *a = ops.at(k++);
        if (isFifo(p)) {
          // The callee reads and writes the caller's FIFO, or the channel
          // of a scalar variable of the caller.
          auto *q = llvm::dyn_cast<ssdm::Port>(a);
          auto *v = llvm::dyn_cast<ssdm::Node>(a);
          if (q && isFifo(q))
            sub.mChan[p] = chan(q);
          else if (v && v->getOpcode() == ssdm::opc::Alloca && v->getArraySize() <= 1)
            sub.mChan[p] = v;
          else
            throw Refusal("FIFO port '" + p->getName() + "' of '" + callee->getName() + "' gets no FIFO");
        } else if (isValuePointer(p)) {
          // The callee loads and stores the caller's variable or port.
          const Value v = valueOf(a);
          if (v.kind != Value::Ptr)
            throw Refusal("pointer port '" + p->getName() + "' of '" + callee->getName() + "' gets no variable");
          sub.mPortIn[p] = v;
          sub.mPointerBound.insert(p);
        } else if (p->getArraySize() > 0 || p->getIfType() == ssdm::Port::IfMemory) {
          // An array is passed by address: the callee sees the caller's.
          const Value v = valueOf(a);
          if (v.kind != Value::Ptr)
            throw Refusal("array port '" + p->getName() + "' of '" + callee->getName() + "' gets no array");
          sub.mPortIn[p] = v;
        } else if (p->getDirection() != ssdm::Port::DirIn) {
          throw Refusal("callee '" + callee->getName() + "' has a port that is no input");
        } else {
          in.push_back(valueOf(a));
        }
      }
      const std::vector<Value> out = sub.run(in);
      if (callee->hasValueReturn())
        r = out.back();
      else if (n.getType() && n.getType()->getTypeID() != ssdm::Type::VoidTyID)
        throw Refusal("call '" + n.getName() + "' takes a value its callee does not return");
      else
        return;
      break;
    }
    case ssdm::opc::Add:
    case ssdm::opc::Sub:
    case ssdm::opc::Mul:
    case ssdm::opc::UDiv:
    case ssdm::opc::SDiv:
    case ssdm::opc::URem:
    case ssdm::opc::SRem:
    case ssdm::opc::Shl:
    case ssdm::opc::LShr:
    case ssdm::opc::AShr:
    case ssdm::opc::And:
    case ssdm::opc::Or:
    case ssdm::opc::Xor:
      r = intValue(binary(op, arg(0).i, arg(1).i, n));
      break;
    case ssdm::opc::FAdd:
    case ssdm::opc::FSub:
    case ssdm::opc::FMul:
    case ssdm::opc::FDiv:
    case ssdm::opc::FRem: {
      const double a = arg(0).d, b = arg(1).d;
      const Value::Kind k = kindOf(n.getType());
      if (k == Value::Float) {
        const float x = static_cast<float>(a), y = static_cast<float>(b);
        const float f = op == ssdm::opc::FAdd   ? x + y
                        : op == ssdm::opc::FSub ? x - y
                        : op == ssdm::opc::FMul ? x * y
                        : op == ssdm::opc::FDiv ? x / y
                                                : std::fmod(x, y);
        r = realValue(k, f);
      } else {
        const double d = op == ssdm::opc::FAdd   ? a + b
                         : op == ssdm::opc::FSub ? a - b
                         : op == ssdm::opc::FMul ? a * b
                         : op == ssdm::opc::FDiv ? a / b
                                                 : std::fmod(a, b);
        r = realValue(k, d);
      }
      break;
    }
    case ssdm::opc::ICmp:
      r = intValue(APInt(1, icmp(n.getCmpPredicate(), arg(0).i, arg(1).i) ? 1 : 0));
      break;
    case ssdm::opc::FCmp:
      r = intValue(APInt(1, fcmp(n.getCmpPredicate(), arg(0).d, arg(1).d) ? 1 : 0));
      break;
    case ssdm::opc::Select:
      r = arg(0).i.getBoolValue() ? arg(1) : arg(2);
      break;
    case ssdm::opc::Trunc:
      r = intValue(arg(0).i.trunc(width(n)));
      break;
    case ssdm::opc::ZExt:
      r = intValue(arg(0).i.zext(width(n)));
      break;
    case ssdm::opc::SExt:
      r = intValue(arg(0).i.sext(width(n)));
      break;
    case ssdm::opc::UIToFP:
      r = realValue(kindOf(n.getType()), toReal(arg(0).i, false, kindOf(n.getType())));
      break;
    case ssdm::opc::SIToFP:
    case ssdm::opc::HSIToFP:
      r = realValue(kindOf(n.getType()), toReal(arg(0).i, true, kindOf(n.getType())));
      break;
    case ssdm::opc::FPToUI:
      r = intValue(toInteger(arg(0).d, false, n));
      break;
    case ssdm::opc::FPToSI:
    case ssdm::opc::HFPToSI:
      r = intValue(toInteger(arg(0).d, true, n));
      break;
    case ssdm::opc::InsertValue: {
      // The base is a structure of the result's type, or 0: every field 0.
      const Value base = arg(0);
      if (base.kind == Value::Struct) {
        r = base;
      } else {
        r.kind = Value::Struct;
        for (unsigned k = 0; k < n.getType()->getNumElements(); ++k)
          r.fields.push_back(zeroOf(n.getType()->getElementType(k)));
      }
      r.fields.at(n.getIVIIndex()) = arg(1);
      break;
    }
    case ssdm::opc::ExtractValue: {
      const Value whole = arg(0);
      if (whole.kind != Value::Struct || n.getGRIIndex() >= whole.fields.size())
        throw Refusal("extractvalue '" + n.getName() + "' of no structure field");
      r = whole.fields[n.getGRIIndex()];
      break;
    }
    case ssdm::opc::HCast516: {
      // The unsigned conversion between the two types.
      const Value a = arg(0);
      const Value::Kind k = kindOf(n.getType());
      if (a.kind == Value::Int && k == Value::Int)
        r = intValue(a.i.zextOrTrunc(width(n)));
      else if (a.kind == Value::Int)
        r = realValue(k, toReal(a.i, false, k));
      else if (k == Value::Int)
        r = intValue(toInteger(a.d, false, n));
      else
        r = realValue(k, a.d);
      break;
    }
    case ssdm::opc::FPTrunc:
    case ssdm::opc::FPExt:
      r = realValue(kindOf(n.getType()), arg(0).d);
      break;
    case ssdm::opc::Ctpop:
      r = intValue(APInt(width(n), arg(0).i.countPopulation()));
      break;
    case ssdm::opc::Ctlz:
      r = intValue(APInt(width(n), arg(0).i.countLeadingZeros()));
      break;
    case ssdm::opc::Cttz:
      r = intValue(APInt(width(n), arg(0).i.countTrailingZeros()));
      break;
    case ssdm::opc::AndReduce:
      r = intValue(APInt(1, arg(0).i.isAllOnes()));
      break;
    case ssdm::opc::NandReduce:
      r = intValue(APInt(1, !arg(0).i.isAllOnes()));
      break;
    case ssdm::opc::OrReduce:
      r = intValue(APInt(1, !arg(0).i.isZero()));
      break;
    case ssdm::opc::NorReduce:
      r = intValue(APInt(1, arg(0).i.isZero()));
      break;
    case ssdm::opc::XorReduce:
      r = intValue(APInt(1, arg(0).i.countPopulation() & 1));
      break;
    case ssdm::opc::XnorReduce:
      r = intValue(APInt(1, !(arg(0).i.countPopulation() & 1)));
      break;
    case ssdm::opc::BitSelect:
      r = intValue(APInt(1, arg(0).i[bitIndex(arg(1).i, arg(0).i, n)]));
      break;
    case ssdm::opc::BitSet: {
      APInt v = arg(0).i;
      v.setBitVal(bitIndex(arg(1).i, v, n), arg(2).i.getBoolValue());
      r = intValue(v);
      break;
    }
    case ssdm::opc::PartSelect: {
      // Bits lo to hi, the lowest first, at the result's width.
      const APInt v = arg(0).i;
      const unsigned lo = bitIndex(arg(1).i, v, n), hi = bitIndex(arg(2).i, v, n);
      if (lo > hi)
        throw Refusal("part select '" + n.getName() + "' runs downwards");
      r = intValue(v.extractBits(hi - lo + 1, lo).zextOrTrunc(width(n)));
      break;
    }
    case ssdm::opc::PartSet: {
      // Bits lo to hi of the value take the low bits of the part.
      APInt v = arg(0).i;
      const APInt part = arg(1).i;
      const unsigned lo = bitIndex(arg(2).i, v, n), hi = bitIndex(arg(3).i, v, n);
      if (lo > hi)
        throw Refusal("part set '" + n.getName() + "' runs downwards");
      v.insertBits(part.zextOrTrunc(hi - lo + 1), lo);
      r = intValue(v);
      break;
    }
    case ssdm::opc::Concat: {
      const APInt hi = arg(0).i, lo = arg(1).i;
      r = intValue(hi.zext(width(n)).shl(lo.getBitWidth()) | lo.zext(width(n)));
      break;
    }
    default:
      throw Refusal("opcode " + std::to_string(op) + " of '" + n.getName() + "' is not executed");
    }
    mValues[&n] = r;
  }

  // A bit position of v; one at its width or beyond is refused.
  static unsigned bitIndex(const APInt &k, const APInt &v, const ssdm::Node &n) {
    if (k.uge(v.getBitWidth()))
      throw Refusal("bit " + hexOf(k) + " of a " + std::to_string(v.getBitWidth()) + "-bit value in '" + n.getName() +
                    "'");
    return static_cast<unsigned>(k.getZExtValue());
  }

  static unsigned width(const ssdm::Node &n) {
    if (kindOf(n.getType()) != Value::Int)
      throw Refusal("'" + n.getName() + "' needs an integer type");
    return n.getType()->getBitWidth();
  }

  static double toReal(const APInt &v, bool isSigned, Value::Kind k) {
    // Through long double keeps 64 bits exact; wider values go through
    // their decimal text, which strtod rounds once.
    if (v.getBitWidth() <= 64) {
      if (k == Value::Float)
        return isSigned ? static_cast<float>(v.getSExtValue()) : static_cast<float>(v.getZExtValue());
      return isSigned ? static_cast<double>(v.getSExtValue()) : static_cast<double>(v.getZExtValue());
    }
    llvm::SmallString<64> text;
    v.toString(text, 10, isSigned);
    const std::string s(text.begin(), text.end());
    return k == Value::Float ? std::strtof(s.c_str(), nullptr) : std::strtod(s.c_str(), nullptr);
  }

  static Value zeroOf(const ssdm::Type *t) {
    const Value::Kind k = kindOf(t);
    return k == Value::Int ? intValue(APInt(t->getBitWidth(), 0)) : realValue(k, 0.0);
  }

  // v cut towards zero at the width of n; a value the width cannot hold
  // (the conversion is undefined) is refused.
  static APInt toInteger(double v, bool isSigned, const ssdm::Node &n) {
    llvm::APSInt result(width(n), !isSigned);
    bool exact = false;
    const llvm::APFloat real(v);
    if (real.convertToInteger(result, llvm::APFloat::rmTowardZero, &exact) == llvm::APFloat::opInvalidOp)
      throw Refusal("'" + n.getName() + "' converts a real its integer cannot hold");
    return result;
  }

  // Operations whose result C leaves undefined are refused: the generator
  // never makes them, so meeting one is a fault of the design.
  static APInt binary(unsigned op, const APInt &a, const APInt &b, const ssdm::Node &n) {
    const unsigned w = a.getBitWidth();
    if (b.getBitWidth() != w)
      throw Refusal("operands of '" + n.getName() + "' differ in width");
    switch (op) {
    case ssdm::opc::Add:
      return a + b;
    case ssdm::opc::Sub:
      return a - b;
    case ssdm::opc::Mul:
      return a * b;
    case ssdm::opc::And:
      return a & b;
    case ssdm::opc::Or:
      return a | b;
    case ssdm::opc::Xor:
      return a ^ b;
    case ssdm::opc::UDiv:
    case ssdm::opc::URem:
    case ssdm::opc::SDiv:
    case ssdm::opc::SRem:
      if (b.isZero())
        throw Refusal("division by zero in '" + n.getName() + "'");
      if ((op == ssdm::opc::SDiv || op == ssdm::opc::SRem) && a.isMinSignedValue() && b.isAllOnes())
        throw Refusal("signed division overflows in '" + n.getName() + "'");
      return op == ssdm::opc::UDiv   ? a.udiv(b)
             : op == ssdm::opc::URem ? a.urem(b)
             : op == ssdm::opc::SDiv ? a.sdiv(b)
                                     : a.srem(b);
    default:
      if (b.uge(w))
        throw Refusal("shift by the width or more in '" + n.getName() + "'");
      const unsigned s = static_cast<unsigned>(b.getZExtValue());
      return op == ssdm::opc::Shl ? a.shl(s) : op == ssdm::opc::LShr ? a.lshr(s) : a.ashr(s);
    }
  }

  // LLVM's integer predicate numbers: 32 eq, 33 ne, 34 ugt, 35 uge, 36 ult,
  // 37 ule, 38 sgt, 39 sge, 40 slt, 41 sle.
  static bool icmp(unsigned p, const APInt &a, const APInt &b) {
    switch (p) {
    case 32:
      return a == b;
    case 33:
      return a != b;
    case 34:
      return a.ugt(b);
    case 35:
      return a.uge(b);
    case 36:
      return a.ult(b);
    case 37:
      return a.ule(b);
    case 38:
      return a.sgt(b);
    case 39:
      return a.sge(b);
    case 40:
      return a.slt(b);
    case 41:
      return a.sle(b);
    default:
      throw Refusal("integer compare predicate " + std::to_string(p));
    }
  }

  // LLVM's real predicate numbers 0 (false) to 15 (true): bit 0 equal,
  // bit 1 greater, bit 2 less, bit 3 unordered.
  static bool fcmp(unsigned p, double a, double b) {
    if (p > 15)
      throw Refusal("real compare predicate " + std::to_string(p));
    const bool unordered = std::isnan(a) || std::isnan(b);
    if (unordered)
      return p & 8;
    return ((p & 1) && a == b) || ((p & 2) && a > b) || ((p & 4) && a < b);
  }

  // The guard of n's issuing operation: a sum of products of literals,
  // each comparing a value with a constant (inverted: differing from it).
  bool guardHolds(const ssdm::Node &n) const {
    const std::vector<fsmd::Operation *> &ops = mFsmd->getOpVec(&n);
    const ssdm::Predicate *pred = ops.empty() ? nullptr : ops.front()->getPredicate();
    if (!pred || pred->isTrue())
      return true;
    for (auto it = pred->begin(); it != pred->end(); ++it) {
      bool all = true;
      for (const ssdm::Predicate::Literal &lit : *it) {
        const APInt v = valueOf(lit->first).i;
        const APInt &want = lit->second;
        if (v.getBitWidth() != want.getBitWidth())
          throw Refusal("a guard of '" + n.getName() + "' compares values of two widths");
        all = all && ((v == want) != lit.isInverted());
      }
      if (all)
        return true;
    }
    return false;
  }

  // The caller's arrays, FIFOs and stream state, shared with a callee.
  void share(Evaluator &caller) {
    mMemory = caller.mMemory;
    mPlaces = caller.mPlaces;
    mQueues = caller.mQueues;
    mWrites = caller.mWrites;
    mEndless = caller.mEndless;
    mReads = caller.mReads;
    mChan = caller.mChan;
  }

  // The top's FIFO port a port stands for.
  const ssdm::SsdmObj *chan(const ssdm::Port *p) const {
    auto it = mChan.find(p);
    return it == mChan.end() ? p : it->second;
  }

  const ssdm::Cdfg &mFn;
  const synth::Design &mDesign;
  const fsmd::Fsmd *mFsmd = nullptr;
  unsigned mDepth;
  std::map<const ssdm::Node *, Value> mValues;
  std::shared_ptr<std::map<const ssdm::SsdmObj *, std::vector<std::optional<Value>>>> mMemory =
      std::make_shared<std::map<const ssdm::SsdmObj *, std::vector<std::optional<Value>>>>();
  std::map<const ssdm::Port *, Value> mPortIn;
  std::set<const ssdm::Port *> mPointerBound; // pointer ports bound to a caller's variable
  std::map<const ssdm::Port *, Value> mWritten;
  // The words of each FIFO: a FIFO port of the top or a channel variable.
  std::shared_ptr<std::map<const ssdm::SsdmObj *, std::deque<Value>>> mQueues =
      std::make_shared<std::map<const ssdm::SsdmObj *, std::deque<Value>>>();
  std::shared_ptr<bool> mEndless = std::make_shared<bool>(false);
  // FIFO reads and writes so far.
  std::shared_ptr<std::size_t> mReads = std::make_shared<std::size_t>(0);
  std::shared_ptr<std::size_t> mWrites = std::make_shared<std::size_t>(0);
  std::map<const ssdm::Port *, const ssdm::SsdmObj *> mChan;

public:
  // The places of the top's output FIFOs that have a bound.
  std::shared_ptr<std::map<const ssdm::SsdmObj *, std::size_t>> mPlaces =
      std::make_shared<std::map<const ssdm::SsdmObj *, std::size_t>>();
};

} // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::cerr << "usage: kelq-ref-eval DESIGN.json VECTORS [PORT=PLACES...]\n";
    return 2;
  }
  try {
    std::unique_ptr<synth::Design> design = synth::loadDesignFile(argv[1]);
    const ssdm::Cdfg *fn = design->getTop()->getCdfg();
    std::vector<const ssdm::Port *> inPorts;
    for (ssdm::Port *p : fn->getPorts())
      if (takesInput(p))
        inPorts.push_back(p);
    std::ifstream vectors(argv[2]);
    if (!vectors)
      throw Refusal(std::string("cannot read ") + argv[2]);
    Evaluator eval(*fn, *design);
    for (int a = 3; a < argc; ++a) {
      const std::string bound = argv[a];
      const std::size_t eq = bound.find('=');
      const ssdm::Port *port = nullptr;
      for (const ssdm::Port *p : fn->getPorts())
        if (eq != std::string::npos && p->getName() == bound.substr(0, eq) && isFifo(p))
          port = p;
      if (!port)
        throw Refusal("no FIFO port of the top for '" + bound + "'");
      (*eval.mPlaces)[port] = std::stoul(bound.substr(eq + 1));
    }
    // Which printed results are FIFO word lists.
    std::vector<bool> fifoOut;
    for (ssdm::Port *p : fn->getPorts())
      if (givesOutput(p))
        fifoOut.push_back(isFifo(p));
    std::string line;
    while (std::getline(vectors, line)) {
      std::istringstream words(line);
      std::vector<Value> in;
      std::string word;
      while (words >> word) {
        if (in.size() >= inPorts.size())
          throw Refusal("too many inputs in a vector");
        const ssdm::Port *p = inPorts[in.size()];
        const ssdm::Type *t = p->getType();
        if (t && t->isPointerTy())
          t = t->getElementType();
        in.push_back(isFifo(p) ? parseFifo(word, t) : parse(word, t));
      }
      if (in.empty())
        continue;
      const std::vector<Value> out = eval.run(in);
      for (std::size_t k = 0; k < out.size(); ++k)
        std::cout << (k ? " " : "") << (k < fifoOut.size() && fifoOut[k] ? formatFifo(out[k].fifo) : format(out[k]));
      std::cout << "\n";
    }
    return 0;
  } catch (const std::exception &e) {
    std::cerr << "kelq-ref-eval: " << e.what() << "\n";
    return 2;
  }
}
