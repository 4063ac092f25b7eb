/*
 * Refuses a design when one of a function's calls passes an argument that cannot be bound to the
 * callee's port. The passed object and the port are each reduced to a Kind, and an ordered chain
 * of tests on the pair gives a reason, or an empty string when they fit. The calls are walked
 * twice, because judging some arguments needs the full set of objects that callees write. The
 * first misfit ends the check with a DesignError placed at the operand where possible.
 */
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

#include <set>
#include <string>
#include <vector>

namespace synth {

namespace {

// What a call argument is, or what a callee port takes, as far as the
// model's binding of the port goes.
enum class Kind {
  Value,
  Constant,
  PointerAlloca,
  ArrayAlloca,
  ConstArray,
  Memory,
  FifoIn,
  FifoOut,
  WireArray,
  PointerIn,
  PointerOut,
  PointerInOut,
  WireIn,
  WireOut,
  WireInOut,
  Global,
};

// The first matching test wins, so their order matters: a global that is also a constant array is
// Global, and a FIFO port that is also an array is a FIFO kind.
Kind portKind(const ssdm::Port *p) {
  const bool in = p->getDirection() == ssdm::Port::DirIn;
  const bool out = p->getDirection() == ssdm::Port::DirOut;
  if (p->isGlobalType() || p->isStaticType())
    return Kind::Global;
  if (p->isConstArrayType())
    return Kind::ConstArray;
  if (p->getIfType() == ssdm::Port::IfMemory || p->getIfType() == ssdm::Port::IfMemory2)
    return Kind::Memory;
  // There is no in-out FIFO kind, so a FIFO port that is not DirIn counts as FifoOut.
  if (p->getIfType() == ssdm::Port::IfFifo)
    return in ? Kind::FifoIn : Kind::FifoOut;
  if (p->isArrayType())
    return Kind::WireArray;
  if (p->isPointerType())
    return in ? Kind::PointerIn : out ? Kind::PointerOut : Kind::PointerInOut;
  return in ? Kind::WireIn : out ? Kind::WireOut : Kind::WireInOut;
}

// A port of the caller goes through portKind as well, so both sides of a binding are described in
// the same terms. An alloca that is neither an array nor a pointer falls through to Value.
Kind argumentKind(const ssdm::SsdmObj *obj) {
  if (const auto *p = llvm::dyn_cast<ssdm::Port>(obj))
    return portKind(p);
  if (llvm::isa<ssdm::Constant>(obj))
    return Kind::Constant;
  const auto *n = llvm::dyn_cast<ssdm::Node>(obj);
  if (n && n->getOpcode() == ssdm::opc::Alloca) {
    if (obj->isArrayType())
      return Kind::ArrayAlloca;
    if (obj->isPointerType())
      return Kind::PointerAlloca;
  }
  return Kind::Value;
}

// FIFO outputs are left out, so callers that mean them too must test for FifoOut themselves.
bool writesPort(Kind k) {
  return k == Kind::PointerOut || k == Kind::PointerInOut || k == Kind::WireOut || k == Kind::WireInOut;
}

bool isInputOfCaller(Kind k) {
  return k == Kind::WireIn || k == Kind::PointerIn || k == Kind::WireArray || k == Kind::Global;
}

// Strips one pointer level, so a pointer to i32 and a plain i32 both give "i32".
std::string elementText(const ssdm::SsdmObj *obj) {
  const ssdm::Type *t = obj->getType();
  return typeText(t && t->isPointerTy() ? t->getElementType() : t);
}

// Why the model cannot bind a port of kind `want` to an argument of kind
// `have`, with what to pass instead; empty when it can.
// fedByCallee: the argument is also passed to a port another call writes,
// or is a dataflow channel, so that the channel is one between callees.
std::string whyUnbindable(Kind have, Kind want, bool fedByCallee) {
  // This comes before the tests of the argument, so a constant array port is refused whatever is
  // passed to it.
  if (want == Kind::ConstArray)
    return "the model of a called function cannot read a constant array port; give the callee the table as "
           "its own array alloca with \"init\", or make the port a memory (\"interface\": \"memory\")";
  if (have == Kind::ConstArray)
    return "a constant array is the caller's own table, which no port of a callee binds to; pass an array "
           "alloca (with \"init\") to a memory port";
  if (have == Kind::ArrayAlloca && want != Kind::Memory)
    return "an array alloca binds only to a memory port (\"interface\": \"memory\"); pass one element's value, "
           "or an alloca with \"pointer\": true to a pointer port";
  if (want == Kind::Memory && (have == Kind::Value || have == Kind::Constant || have == Kind::PointerAlloca))
    return "a memory port binds to an array; pass an array alloca or a memory array port of the caller";
  if ((want == Kind::PointerIn || want == Kind::PointerInOut) && (have == Kind::Value || have == Kind::Constant))
    return "a pointer port the callee reads binds to a variable; store the value into an alloca with "
           "\"pointer\": true and pass that";
  if ((want == Kind::FifoIn || want == Kind::FifoOut) && have == Kind::Constant)
    return "a FIFO port binds to a channel, which a constant makes none of; pass a FIFO port of the caller "
           "or a value the caller computes";
  // An alloca that one call fills through a FifoOut port and another drains through a FifoIn port
  // has fedByCallee set and passes here. An alloca that no callee writes and that is no channel is
  // refused.
  if (have == Kind::PointerAlloca && want == Kind::FifoIn && !fedByCallee)
    return "the callee reads its FIFO port from a channel the caller writes the argument into; load the value "
           "and pass it, or pass the alloca also to the FIFO output of the callee that feeds it";
  if (have == Kind::PointerAlloca && want == Kind::WireIn && !fedByCallee)
    return "a wire port takes a value; load the value and pass it";
  if (have == Kind::PointerAlloca && want == Kind::Global && !fedByCallee)
    return "a global port binds to the global itself; pass the caller's port of the global";
  if ((have == Kind::FifoIn && want == Kind::FifoOut) || (have == Kind::FifoOut && want == Kind::FifoIn))
    return "the caller and the callee would use the FIFO in opposite directions; pass a FIFO port of the "
           "port's direction";
  if (isInputOfCaller(have) && writesPort(want))
    return "the callee writes its port, but the argument is an input of the caller; pass an output port of "
           "the caller or an alloca with \"pointer\": true";
  if (have == Kind::PointerInOut && want == Kind::WireOut)
    return "an output wire of a callee binds to an output (\"dir\": \"out\") of the caller or an alloca with "
           "\"pointer\": true";
  // A pair that no test names is accepted, so a new Kind needs its own tests above.
  return {};
}

} // namespace

// The index must be the position of f in the design's functions, since specs from f are matched
// with nodes of that function's graph by position.
void refuseUnbindableCallArguments(const FunctionSpec &f, const Design &design, std::size_t index) {
  const ssdm::Cdfg *cdfg = design.getFunctions().at(index)->getCdfg();
  const std::vector<const OpSpec *> specs = opSpecsInFileOrder(f);
  const std::vector<ssdm::Node *> &nodes = cdfg->getNodes();
  // Both passes share this walk. It hands over the port index i, while the node holds the same
  // argument as operand i + 1.
  auto calls = [&](auto &&visit) {
    for (std::size_t k = 0; k < nodes.size() && k < specs.size(); ++k) {
      const ssdm::Node *node = nodes[k];
      if (node->getOpcode() != ssdm::opc::Call || !node->getCallee())
        continue;
      const std::vector<ssdm::Port *> &ports = node->getCallee()->getPorts();
      // Operand 0 is the callee.
      for (std::size_t i = 0; i < ports.size(); ++i)
        if (const ssdm::SsdmObj *passed = operandObject(node, i + 1))
          visit(k, node, ports[i], passed, i);
    }
  };
  // A dataflow channel is a FIFO between the callees of a dataflow model.
  std::set<const ssdm::SsdmObj *> fed;
  std::set<std::string> channels;
  for (const DfChannelSpec &c : f.dfChannels)
    channels.insert(c.value);
  // This pass must finish before the next one starts: a call that reads a channel may stand before
  // the call that writes it, and would otherwise be refused.
  calls([&](std::size_t, const ssdm::Node *, const ssdm::Port *port, const ssdm::SsdmObj *passed, std::size_t) {
    const Kind want = portKind(port);
    if (want == Kind::FifoOut || writesPort(want))
      fed.insert(passed);
  });
  calls([&](std::size_t k, const ssdm::Node *node, const ssdm::Port *port, const ssdm::SsdmObj *passed, std::size_t i) {
    const Kind have = argumentKind(passed);
    std::string why =
        whyUnbindable(have, portKind(port), fed.count(passed) > 0 || channels.count(passed->getName()) > 0);
    // Types are compared only once the kinds fit. A pointer alloca of i32 passed to an i16 output
    // wire, for instance, is refused as "i16, not i32".
    if (why.empty() && have != Kind::Value && have != Kind::Constant && elementText(passed) != elementText(port))
      why = "the callee's port is bound to the argument itself, so both must hold " + elementText(port) + ", not " +
            elementText(passed);
    if (why.empty())
      return;
    // The spec's operands do not count the callee, so port i is operands[i] here. Without such an
    // entry, or when its place is empty, the error points at the call itself.
    const std::string &where = i < specs[k]->operands.size() ? specs[k]->operands[i].where : specs[k]->where;
    const std::string name = passed->getName().empty() ? "a constant" : "'" + passed->getName() + "'";
    throw DesignError(where.empty() ? specs[k]->where : where, why + " (the call passes " + name + " to the port '" +
                                                                   port->getName() + "' of '" +
                                                                   node->getCallee()->getName() + "')");
  });
}

} // namespace synth
