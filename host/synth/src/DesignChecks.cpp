#include "DesignChecks.h"

#include "synth/DesignError.h"
#include "synth/TypeTable.h"

#include "fsmd/Fsmd.h"
#include "tamsl/SynManager.h"
#include "ssdm/Cdfg.h"
#include "ssdm/Edge.h"
#include "ssdm/Node.h"
#include "ssdm/Opcodes.h"
#include "ssdm/SsdmObj.h"
#include "ssdm/Type.h"

#include <llvm/ADT/DenseMap.h>
#include <llvm/ADT/StringRef.h>
#include <llvm/Support/Casting.h>

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace synth {

namespace {

// A blocking access of a FIFO port with the given opcode (operand 0 is the
// intrinsic).
bool isBlockingFifoAccess(const ssdm::Node *node, unsigned opcode) {
  if (node->getOpcode() != opcode || node->getPreds().size() < 2)
    return false;
  const auto *port = llvm::dyn_cast<ssdm::Port>(node->getPreds()[1]->getSource());
  return port && port->getIfType() == ssdm::Port::IfFifo;
}

bool isFifoRead(const ssdm::Node *node) { return isBlockingFifoAccess(node, ssdm::opc::IfRead); }

bool isBinaryOpcode(unsigned opcode) {
  return (opcode >= ssdm::opc::Add && opcode <= ssdm::opc::Xor) ||
         (opcode >= ssdm::opc::HFAdd && opcode <= ssdm::opc::HFRem);
}

bool isCompareOpcode(unsigned opcode) {
  return opcode == ssdm::opc::ICmp || opcode == ssdm::opc::FCmp || opcode == ssdm::opc::HCmp;
}

// Whether data operand i of n may be a port of the function itself. A model
// holds a port as a SystemC port, which calls, interface reads and writes
// and memory and pointer accesses use as it stands; any other operation
// needs the port's value, which an interface read fetches. Operations that
// print no code of their operands take any.
bool mayTakePort(unsigned opcode, std::size_t i, std::size_t n) {
  switch (opcode) {
  case ssdm::opc::Call:
  case ssdm::opc::IfRead:
  case ssdm::opc::IfNbRead:
    return true;
  case ssdm::opc::IfWrite:
  case ssdm::opc::IfNbWrite:
    return i < n / 2; // the ports first, then one value for each
  case ssdm::opc::Load:
  case ssdm::opc::GetElementPtr:
    return i == 0;
  case ssdm::opc::Store:
    return i == 1;
  default:
    return (opcode >= 1100 && opcode <= 1103) || (opcode >= 1154 && opcode <= 1158) || opcode >= 2000;
  }
}

// The number of data operands an operation of a fixed arity reads; 0 for
// the others.
std::size_t fixedArity(unsigned opcode) {
  if ((opcode >= ssdm::opc::Trunc && opcode <= ssdm::opc::BitCast) ||
      (opcode >= ssdm::opc::HCast514 && opcode <= ssdm::opc::HSIToFP) || opcode == ssdm::opc::ExtractValue)
    return 1;
  if (isBinaryOpcode(opcode) || isCompareOpcode(opcode) || opcode == ssdm::opc::InsertValue)
    return 2;
  if (opcode == ssdm::opc::Select)
    return 3;
  return 0;
}

bool isStructure(const ssdm::Type *t) { return t && t->isStructTy(); }

bool hasStructureField(const ssdm::Type *t) {
  for (unsigned i = 0; isStructure(t) && i < t->getNumElements(); ++i)
    if (isStructure(t->getElementType(i)))
      return true;
  return false;
}

// A model keeps a structure as the values of its fields: built by
// insertvalue or returned by a call, taken apart by extractvalue or
// returned. Anything else that makes one or takes one whole is refused
// with its place.
void refuseUnmodelledStructure(const OpSpec &o, ssdm::Type *result) {
  const std::string name = ssdm::getOpcodeName(o.opcode);
  if (o.opcode == ssdm::opc::IfNbRead && isStructure(result))
    throw DesignError(o.where, "a non-blocking read with a success flag cannot be modelled; read into a value "
                               "of the FIFO's type, without the flag");
  if (o.opcode == ssdm::opc::IfNbWrite && result && !result->isVoidTy())
    throw DesignError(o.where, "a non-blocking write with a success flag cannot be modelled; write without "
                               "a result");
  if (o.opcode == ssdm::opc::HCast514)
    throw DesignError(o.where, "the host cast 514 converts in no way a model can print");
  if (hasStructureField(result))
    throw DesignError(o.where, "a structure inside a structure cannot be modelled");
  // A read of several FIFOs at once takes the type of a structure of their
  // words, which the model does not keep (see the uses below).
  const bool makes = o.opcode == ssdm::opc::InsertValue || o.opcode == ssdm::opc::Call ||
                     (o.opcode == ssdm::opc::IfRead && o.operands.size() > 1);
  if (isStructure(result) && !makes)
    throw DesignError(o.where, "a structure made by " + name +
                                   " cannot be modelled: a model holds a structure only as the fields that "
                                   "insertvalue or a call give; give each field a " +
                                   name + " of its own");
  if ((o.opcode == ssdm::opc::InsertValue && !isStructure(result)))
    throw DesignError(o.where, "insertvalue needs a structure type");
}

// The base of insertvalue is a structure of its type or 0 (no field set),
// the structure of extractvalue is one; the index names a field of the
// field's type.
void refuseBadField(const OpSpec &o, ssdm::Type *result, ssdm::Type *base, ssdm::Type *field) {
  const bool insert = o.opcode == ssdm::opc::InsertValue;
  const ValueRef &first = o.operands[0];
  if (insert && base != result && !(first.kind == ValueRef::Int && first.number.integer == "0"))
    throw DesignError(first.where,
                      "the base of insertvalue is " + typeText(base) + "; it must be a structure of its type or 0");
  if (!insert && !isStructure(base))
    throw DesignError(first.where, "extractvalue needs a structure, not " + typeText(base));
  ssdm::Type *whole = insert ? result : base;
  if (o.fieldIndex >= whole->getNumElements())
    throw DesignError(o.where, "field " + std::to_string(o.fieldIndex) + " of a structure of " +
                                   std::to_string(whole->getNumElements()) + " fields");
  ssdm::Type *want = whole->getElementType(o.fieldIndex);
  ssdm::Type *have = insert ? field : result;
  if (have && have != want)
    throw DesignError(insert ? o.operands[1].where : o.where,
                      "field " + std::to_string(o.fieldIndex) + " is " + typeText(want) + ", not " + typeText(have));
}

// Whether operand i of o may be a structure: the base of insertvalue, the
// structure of extractvalue, the value returned.
bool mayTakeStructure(unsigned opcode, std::size_t i) {
  return i == 0 && (opcode == ssdm::opc::InsertValue || opcode == ssdm::opc::ExtractValue || opcode == ssdm::opc::Ret);
}

struct Value {
  ssdm::Type *type = nullptr;    // the value's type; a pointer for a pointer value
  ssdm::Type *element = nullptr; // the element type of an array, the value type otherwise
  bool port = false;
};

} // namespace

const ssdm::SsdmObj *operandObject(const ssdm::Node *node, std::size_t i) {
  for (const ssdm::Edge *e : node->getPreds())
    if (!e->isControl() && e->getOperandIndex() == i)
      return e->getSource();
  return nullptr;
}

const ssdm::Type *pointee(const ssdm::Type *t) { return t && t->isPointerTy() ? t->getElementType() : t; }

// A type as the design file writes it.
std::string typeText(const ssdm::Type *t) {
  if (!t)
    return "void";
  switch (t->getTypeID()) {
  case ssdm::Type::VoidTyID:
    return "void";
  case ssdm::Type::FloatTyID:
    return "float";
  case ssdm::Type::DoubleTyID:
    return "double";
  case ssdm::Type::IntegerTyID:
    return "i" + std::to_string(t->getBitWidth());
  case ssdm::Type::PointerTyID:
    return "a pointer to " + typeText(t->getElementType());
  default:
    return "a structure of " + std::to_string(t->getBitWidth()) + " bits";
  }
}

// The function's operations in the file's order: the builder makes one
// node per operation in that order, so entry k describes node k.
std::vector<const OpSpec *> opSpecsInFileOrder(const FunctionSpec &f) {
  std::vector<const OpSpec *> specs;
  for (const BlockSpec &b : f.blocks)
    for (const OpSpec &o : b.ops)
      specs.push_back(&o);
  return specs;
}

void checkOperandsForModels(const FunctionSpec &f, const std::map<std::string, ssdm::Type *> &globalTypes,
                            TypeTable &types) {
  std::size_t numOps = 0;
  for (const BlockSpec &b : f.blocks)
    numOps += b.ops.size();
  // Keyed by views of the names in f, which outlives the table: no key is
  // copied and no entry is allocated on its own.
  if (hasStructureField(f.returnType))
    throw DesignError(f.where + "/return", "a structure inside a structure cannot be modelled");
  llvm::DenseMap<llvm::StringRef, Value> values;
  values.reserve(static_cast<unsigned>(f.ports.size() + numOps));
  for (const PortSpec &p : f.ports) {
    ssdm::Type *base = p.type;
    if (p.global) {
      auto it = globalTypes.find(p.name);
      base = it == globalTypes.end() ? nullptr : it->second;
    }
    if (!base || base->isVoidTy())
      continue; // refused by the builder
    if (isStructure(base))
      throw DesignError(p.where, "a port of a structure cannot be modelled (its word would travel as one vector "
                                 "and no field could be read); pass each field through a port of its own");
    values[p.name] = {p.pointer ? types.getPointer(base) : base, base, true};
  }
  for (const BlockSpec &b : f.blocks)
    for (const OpSpec &o : b.ops) {
      if (o.name.empty())
        continue;
      ssdm::Type *base = o.type ? o.type : types.getVoid();
      ssdm::Type *type = o.pointer && !base->isVoidTy() ? types.getPointer(base) : base;
      values.try_emplace(o.name, Value{type, base, false});
    }

  // The results of reads of several FIFOs at once.
  std::set<std::string> severalFifos;
  // The table entry of each operand of one operation that names a value
  // (null for a number or a name of nothing), looked up once.
  std::vector<const Value *> entries;
  auto operandType = [&](const ValueRef &r, const Value *entry) -> ssdm::Type * {
    switch (r.kind) {
    case ValueRef::Named:
      return entry ? entry->type : nullptr;
    case ValueRef::Int:
      return r.type ? r.type : types.getInt(32);
    case ValueRef::Real:
      return r.type ? r.type : types.getDouble();
    case ValueRef::ArrayElem:
      return entry ? entry->element : nullptr;
    }
    return nullptr;
  };

  for (const BlockSpec &b : f.blocks)
    for (const OpSpec &o : b.ops) {
      // The operation's name is spelt for a refusal only.
      auto opName = [&] { return ssdm::getOpcodeName(o.opcode); };
      // A printer reads each operand its operation has.
      const std::size_t arity = fixedArity(o.opcode);
      if (arity && o.operands.size() != arity)
        throw DesignError(o.where, opName() + " takes " + std::to_string(arity) + " operand" + (arity > 1 ? "s" : "") +
                                       ", not " + std::to_string(o.operands.size()));
      entries.clear();
      for (const ValueRef &r : o.operands) {
        const bool named = r.kind == ValueRef::Named || r.kind == ValueRef::ArrayElem;
        const auto it = named ? values.find(r.name) : values.end();
        entries.push_back(it == values.end() ? nullptr : &it->second);
      }
      for (std::size_t i = 0; i < o.operands.size(); ++i) {
        const ValueRef &r = o.operands[i];
        if (r.kind != ValueRef::Named)
          continue;
        const Value *entry = entries[i];
        if (entry && entry->port && !mayTakePort(o.opcode, i, o.operands.size()))
          throw DesignError(r.where, "the port '" + r.name + "' cannot be an operand of " + opName() +
                                         "; read it with ifread first");
      }

      ssdm::Type *result = o.type ? o.type : types.getVoid();
      if (o.pointer && !result->isVoidTy())
        result = types.getPointer(result);
      refuseUnmodelledStructure(o, result);
      if (o.opcode == ssdm::opc::IfRead && o.operands.size() > 1)
        severalFifos.insert(o.name);
      for (std::size_t i = 0; i < o.operands.size(); ++i) {
        if (o.operands[i].kind == ValueRef::Named && severalFifos.count(o.operands[i].name))
          throw DesignError(o.operands[i].where, "the words of a read of several FIFOs cannot be used: the model "
                                                 "takes no word for them; read each FIFO on its own");
        ssdm::Type *t = operandType(o.operands[i], entries[i]);
        if (isStructure(t) && !mayTakeStructure(o.opcode, i))
          throw DesignError(o.operands[i].where, "a structure cannot be an operand of " + opName() +
                                                     ": a model holds a structure only as its fields; give "
                                                     "each field an operation of its own");
      }
      if (o.opcode == ssdm::opc::InsertValue || o.opcode == ssdm::opc::ExtractValue)
        refuseBadField(o, result, operandType(o.operands[0], entries[0]),
                       o.operands.size() > 1 ? operandType(o.operands[1], entries[1]) : nullptr);
      auto expect = [&](std::size_t i, ssdm::Type *type, const char *what) {
        ssdm::Type *t = i < o.operands.size() ? operandType(o.operands[i], entries[i]) : nullptr;
        if (!t || !type || t == type)
          return;
        throw DesignError(o.operands[i].where,
                          "the operand is " + typeText(t) + "; " + opName() + " needs " + typeText(type) + " " + what);
      };
      if (isBinaryOpcode(o.opcode)) {
        expect(0, result, "like its result");
        expect(1, result, "like its result");
      } else if (isCompareOpcode(o.opcode) && !o.operands.empty()) {
        expect(1, operandType(o.operands[0], entries[0]), "like its first operand");
      } else if (o.opcode == ssdm::opc::Select) {
        expect(1, result, "like its result");
        expect(2, result, "like its result");
      } else if (o.opcode == ssdm::opc::PHI) {
        for (std::size_t i = 0; i < o.operands.size(); ++i)
          expect(i, result, "like its result");
      }
    }
}

void refuseRebinding(const FunctionSpec &f, const Design &design, std::size_t index) {
  const ssdm::Cdfg *cdfg = design.getFunctions().at(index)->getCdfg();
  const std::vector<const OpSpec *> specs = opSpecsInFileOrder(f);
  const std::vector<ssdm::Node *> &nodes = cdfg->getNodes();
  std::map<const ssdm::Cdfg *, std::size_t> first; // callee -> its first call
  for (std::size_t k = 0; k < nodes.size() && k < specs.size(); ++k) {
    const ssdm::Node *node = nodes[k];
    if (node->getOpcode() != ssdm::opc::Call || !node->getCallee())
      continue;
    // A pipelined callee takes its arguments with each call's start, so
    // each call may pass its own values.
    const tamsl::CdfgModel *model = tamsl::SynManager::getManager()->getCdfgModel(node->getCallee(), false);
    if (model && model->isPipelined())
      continue;
    auto [it, fresh] = first.emplace(node->getCallee(), k);
    if (fresh)
      continue;
    const ssdm::Node *earlier = nodes[it->second];
    const std::vector<ssdm::Port *> &ports = node->getCallee()->getPorts();
    // Operand 0 is the callee; equal constants of a function are one object.
    for (std::size_t i = 1; i < node->getPreds().size() && i < earlier->getPreds().size(); ++i) {
      if (node->getPreds()[i]->getSource() == earlier->getPreds()[i]->getSource())
        continue;
      const std::string port = i - 1 < ports.size() ? ports[i - 1]->getName() : std::to_string(i - 1);
      throw DesignError(specs[k]->where, "calls '" + node->getCallee()->getName() +
                                             "' with another value for its port '" + port + "' than the call at " +
                                             specs[it->second]->where +
                                             "; a model binds each port of a callee to one value, so the "
                                             "calls of one callee must pass the same values");
    }
  }
}

} // namespace synth

namespace synth {

namespace {

// The interface of a port as a design file names it; the two memory kinds
// are one for binding.
std::string interfaceText(int ifType) {
  switch (ifType) {
  case ssdm::Port::IfWire:
    return "wire";
  case ssdm::Port::IfMemory:
  case ssdm::Port::IfMemory2:
    return "memory";
  case ssdm::Port::IfFifo:
    return "fifo";
  default:
    return "bus";
  }
}

} // namespace

void refusePortsOfOtherInterfaces(const FunctionSpec &f, const Design &design, std::size_t index) {
  const ssdm::Cdfg *cdfg = design.getFunctions().at(index)->getCdfg();
  const std::vector<const OpSpec *> specs = opSpecsInFileOrder(f);
  const std::vector<ssdm::Node *> &nodes = cdfg->getNodes();
  for (std::size_t k = 0; k < nodes.size() && k < specs.size(); ++k) {
    const ssdm::Node *node = nodes[k];
    if (node->getOpcode() != ssdm::opc::Call || !node->getCallee())
      continue;
    const std::vector<ssdm::Port *> &ports = node->getCallee()->getPorts();
    // Operand 0 is the callee.
    for (std::size_t i = 1; i < node->getPreds().size() && i - 1 < ports.size(); ++i) {
      const auto *passed = llvm::dyn_cast<ssdm::Port>(node->getPreds()[i]->getSource());
      if (!passed)
        continue;
      const std::string have = interfaceText(passed->getIfType());
      const std::string want = interfaceText(ports[i - 1]->getIfType());
      if (have == want)
        continue;
      const std::string &where = i - 1 < specs[k]->operands.size() ? specs[k]->operands[i - 1].where : specs[k]->where;
      throw DesignError(where.empty() ? specs[k]->where : where,
                        "passes the " + have + " port '" + passed->getName() + "' to the " + want + " port '" +
                            ports[i - 1]->getName() + "' of '" + node->getCallee()->getName() +
                            "'; a model binds the callee's port to the caller's port itself, so both "
                            "must have one interface");
    }
  }
}

void refuseWaitsDuringPipelinedCalls(const FunctionSpec &f, const Design &design, std::size_t index) {
  const ssdm::Cdfg *cdfg = design.getFunctions().at(index)->getCdfg();
  const std::vector<const OpSpec *> specs = opSpecsInFileOrder(f);
  const std::vector<ssdm::Node *> &nodes = cdfg->getNodes();
  tamsl::SynManager *manager = tamsl::SynManager::getManager();
  auto modelOf = [&](std::size_t k) -> const tamsl::CdfgModel * {
    const ssdm::Node *node = nodes[k];
    if (node->getOpcode() != ssdm::opc::Call || !node->getCallee())
      return nullptr;
    return manager->getCdfgModel(node->getCallee(), false);
  };
  const std::size_t count = std::min(nodes.size(), specs.size());
  for (std::size_t k = 0; k < count; ++k) {
    const tamsl::CdfgModel *piped = modelOf(k);
    if (!piped || !piped->isPipelined())
      continue;
    const unsigned issue = specs[k]->state, completes = specs[k]->state + specs[k]->span - 1;
    for (std::size_t j = 0; j < count; ++j) {
      const tamsl::CdfgModel *other = modelOf(j);
      if (j == k || !other || other->isPipelined() || other->getPerformanceInfo()->getExactSchedLatency() >= 0)
        continue;
      // Where both complete in one state the model awaits the pipelined
      // callee first.
      const unsigned waits = specs[j]->state + specs[j]->span - 1;
      if (waits < issue || waits >= completes)
        continue;
      throw DesignError(specs[j]->where,
                        "the call of '" + nodes[j]->getCallee()->getName() +
                            "', which has no fixed latency, completes in state " + std::to_string(waits) +
                            " while the call of the pipelined '" + nodes[k]->getCallee()->getName() + "' at " +
                            specs[k]->where +
                            " is under way; the caller would wait past the one cycle of the pipelined callee's done");
    }
    // A FIFO read waits for its word where it stands; in a state after the
    // issue it could wait as long. A state awaits its unguarded reads'
    // words before it issues, so only a guarded read of the issuing state
    // comes after the issue.
    for (std::size_t j = 0; j < count; ++j) {
      if (!isFifoRead(nodes[j]))
        continue;
      const unsigned reads = specs[j]->state;
      const bool guarded = !(specs[j]->predicate.products.size() == 1 && specs[j]->predicate.products[0].empty());
      if (reads < issue || reads >= completes || (reads == issue && !guarded))
        continue;
      throw DesignError(specs[j]->where,
                        "reads a FIFO in state " + std::to_string(reads) + " while the call of the pipelined '" +
                            nodes[k]->getCallee()->getName() + "' at " + specs[k]->where +
                            " is under way; waiting for a word, the caller could miss the one cycle of the "
                            "pipelined callee's done");
    }
    // A blocking FIFO write waits for room where it stands, so it may not
    // come after the issue before the completing state either.
    for (std::size_t j = 0; j < count; ++j) {
      if (!isBlockingFifoAccess(nodes[j], ssdm::opc::IfWrite))
        continue;
      const unsigned writes = specs[j]->state;
      if (writes < issue || writes >= completes || (writes == issue && j < k))
        continue;
      throw DesignError(specs[j]->where,
                        "writes a FIFO in state " + std::to_string(writes) + " while the call of the pipelined '" +
                            nodes[k]->getCallee()->getName() + "' at " + specs[k]->where +
                            " is under way; waiting for room, the caller could miss the one cycle of the "
                            "pipelined callee's done");
    }
  }
}

} // namespace synth

namespace synth {

void refuseMultiDriverPorts(const FunctionSpec &f, const Design &design, std::size_t index) {
  const ssdm::Cdfg *cdfg = design.getFunctions().at(index)->getCdfg();
  const std::vector<const OpSpec *> specs = opSpecsInFileOrder(f);
  const std::vector<ssdm::Node *> &nodes = cdfg->getNodes();
  for (const PortSpec &p : f.ports) {
    // An output (or in-out) port of a value, not a FIFO, memory or array:
    // the model writes it as a SystemC output, which has one driver.
    if (p.direction == 0 || p.ifType != ssdm::Port::IfWire || p.arraySize > 0)
      continue;
    bool ownWrite = false;
    std::vector<std::string> callees; // "'callee' (its port 'q')", each once
    for (std::size_t k = 0; k < nodes.size() && k < specs.size(); ++k) {
      const OpSpec &o = *specs[k];
      auto names = [&](std::size_t i) {
        return i < o.operands.size() && o.operands[i].kind == ValueRef::Named && o.operands[i].name == p.name;
      };
      if ((o.opcode == ssdm::opc::Store && names(1)) ||
          ((o.opcode == ssdm::opc::IfWrite || o.opcode == ssdm::opc::IfNbWrite) && names(0)))
        ownWrite = true;
      const ssdm::Cdfg *callee = nodes[k]->getOpcode() == ssdm::opc::Call ? nodes[k]->getCallee() : nullptr;
      if (!callee)
        continue;
      const std::vector<ssdm::Port *> &ports = callee->getPorts();
      for (std::size_t i = 0; i < o.operands.size() && i < ports.size(); ++i) {
        if (!names(i) || ports[i]->getDirection() == ssdm::Port::DirIn)
          continue;
        const std::string driver = "'" + callee->getName() + "' (its port '" + ports[i]->getName() + "')";
        if (std::find(callees.begin(), callees.end(), driver) == callees.end())
          callees.push_back(driver);
      }
    }
    if (callees.empty() || callees.size() + (ownWrite ? 1 : 0) < 2)
      continue;
    std::string drivers = ownWrite ? "this function" : "";
    for (std::size_t i = 0; i < callees.size(); ++i)
      drivers += (drivers.empty() ? "" : i + 1 == callees.size() ? " and " : ", ") + callees[i];
    throw DesignError(p.where, "the output port '" + p.name + "' is written by " + drivers +
                                   "; a model's output has one driver, so the simulation would stop");
  }
}

} // namespace synth

namespace synth {

void refuseReadsAfterWritesOfInOutPointers(const FunctionSpec &f) {
  for (const PortSpec &p : f.ports) {
    if (p.direction != 2 || !p.pointer || p.ifType != ssdm::Port::IfWire || p.arraySize > 0)
      continue;
    // The order of the accesses: block, then state, then place in the file.
    using Order = std::tuple<std::size_t, unsigned, std::size_t>;
    std::optional<Order> firstStore;
    std::vector<std::pair<Order, const OpSpec *>> loads;
    std::size_t index = 0;
    for (std::size_t b = 0; b < f.blocks.size(); ++b)
      for (const OpSpec &o : f.blocks[b].ops) {
        const Order at{b, o.state, index++};
        auto names = [&](std::size_t i) {
          return i < o.operands.size() && o.operands[i].kind == ValueRef::Named && o.operands[i].name == p.name;
        };
        if (o.opcode == ssdm::opc::Store && names(1) && (!firstStore || at < *firstStore))
          firstStore = at;
        if (o.opcode == ssdm::opc::Load && names(0))
          loads.emplace_back(at, &o);
      }
    if (!firstStore)
      continue;
    // A read in the entry block before the first write reads what the
    // caller passed; any other read may follow a write, and the model reads
    // the input half, which still holds the caller's value.
    for (const auto &[at, load] : loads)
      if (std::get<0>(at) != 0 || !(at < *firstStore))
        throw DesignError(load->where, "reads the in-out pointer '" + p.name +
                                           "' after it may have been written; a model reads the pointer's input "
                                           "half, which keeps the value the caller passed");
  }
}

} // namespace synth
