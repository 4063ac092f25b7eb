#include "Build.h"

#include <llvm/ADT/StringExtras.h>
#include <llvm/IR/DerivedTypes.h>
#include <llvm/IR/Function.h>
#include <llvm/IR/GlobalVariable.h>
#include <llvm/Support/Casting.h>

#include <cstring>
#include <map>

namespace synth::detail {

namespace {

// Accepts an optional minus followed by at least one digit, so "", "-" and "+5" are refused.
// toAPInt needs this check before parsing: std::stod would accept "12abc" as 12, and the APInt
// string constructor expects well-formed digits.
bool isDecimal(const std::string &text) {
  std::size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
  if (i == text.size())
    return false;
  for (; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9')
      return false;
  return true;
}

// An operation without a result may be unnamed, so its position in the block and its opcode
// identify it in messages instead.
std::string opLabel(const OpSpec &op, std::size_t index) {
  if (!op.name.empty())
    return "op '" + op.name + "'";
  return "op " + std::to_string(index) + " (" + ssdm::getOpcodeName(op.opcode) + ")";
}

} // namespace

// Returns the bit pattern of a number as the given type stores it: the type's own width for an
// integer, 64 bits for a double and 32 for a float. The caller must know the type to read the bits
// back.
llvm::APInt Build::toAPInt(const Number &n, ssdm::Type *type, const std::string &where) {
  switch (type->getTypeID()) {
  case ssdm::Type::PointerTyID:
  case ssdm::Type::ArrayTyID:
    // A number given for a pointer or array describes one element, so the recursion peels off
    // wrappers until it reaches a scalar type.
    return toAPInt(n, type->getElementType(), where);
  case ssdm::Type::FloatTyID:
  case ssdm::Type::DoubleTyID: {
    double d = n.real;
    // A whole number is welcome for a real type: the text "3" becomes 3.0. The reverse is refused
    // below, where an integer type rejects a real number.
    if (!n.isReal) {
      if (!isDecimal(n.integer))
        throw DesignError(where, "'" + n.integer + "' is not a number");
      d = std::stod(n.integer);
    }
    if (type->getTypeID() == ssdm::Type::DoubleTyID)
      return llvm::APInt::doubleToBits(d);
    // Rounding to float comes first, so the result holds the 32-bit pattern of the nearest float
    // and not a piece of the double's bits.
    return llvm::APInt::floatToBits(static_cast<float>(d));
  }
  case ssdm::Type::IntegerTyID: {
    if (n.isReal)
      throw DesignError(where, "an integer type takes an integer, not " + std::to_string(n.real));
    if (!isDecimal(n.integer))
      throw DesignError(where, "'" + n.integer + "' is not a decimal integer");
    unsigned width = type->getBitWidth();
    // Four bits per character are more than a decimal digit needs, so parsing cannot overflow
    // before the range check. For "255" this gives 3 * 4 + 2 = 14 bits.
    unsigned wide = static_cast<unsigned>(n.integer.size()) * 4 + 2;
    llvm::APInt v(std::max(wide, width), n.integer, 10);
    bool negative = n.integer[0] == '-';
    // Signedness is not known here, so both readings of the width are allowed. With 8 bits, 255
    // has 8 active bits and -128 needs 8 signed bits, so both fit; 256 and -129 need 9 and are
    // refused.
    bool fits = negative ? v.getMinSignedBits() <= width : v.getActiveBits() <= width;
    if (!fits)
      throw DesignError(where, n.integer + " does not fit in " + std::to_string(width) + " bits");
    return v.trunc(width);
  }
  default:
    throw DesignError(where, "a value of this type takes no number");
  }
}

// Checks and stores the initial value of a port or node. The object's type and array size must be
// set beforehand, because they decide between the array and the scalar branch and bound the list's
// length.
void Build::setInit(ssdm::SsdmObj *obj, const std::vector<Number> &init, const std::string &where) {
  if (obj->getArraySize() > kMaxArraySize)
    throw DesignError(where, "an array of " + std::to_string(obj->getArraySize()) + " elements is larger than " +
                                 std::to_string(kMaxArraySize));
  // The size limit above holds even without an initializer. An empty list then leaves mHasInit as
  // it was, which keeps "no initial value" distinct from "initialized to zero".
  if (init.empty())
    return;
  ssdm::Type *type = obj->getType();
  if (obj->isArrayType()) {
    if (init.size() > obj->getArraySize())
      throw DesignError(where, "the initializer has " + std::to_string(init.size()) + " values for " +
                                   std::to_string(obj->getArraySize()) + " elements");
    obj->mArrayInit.clear();
    for (const Number &n : init)
      obj->mArrayInit.push_back(toAPInt(n, type, where));
    // Elements past the list are zero, as in C.
    llvm::APInt zero = toAPInt(Number::of(0), type, where);
    // An array of 4 elements with the list {1, 2} ends up as 1, 2, 0, 0, so a stored array
    // initializer has one entry per element.
    while (obj->mArrayInit.size() < obj->getArraySize())
      obj->mArrayInit.push_back(zero);
  } else {
    if (init.size() != 1)
      throw DesignError(where, "a scalar takes one initial value");
    obj->mInit = toAPInt(init.front(), type, where);
  }
  obj->mHasInit = true;
}

// Creates the ports in spec order and then the LLVM function with one argument per port. The
// position in the spec becomes mIndex, the place in both mPorts lists and the argument number, so
// these must stay in step.
void Build::buildPorts(Scope &sc) {
  TypeTable &types = *store.types;
  std::vector<llvm::Type *> argTypes;
  for (std::size_t i = 0; i < sc.spec->ports.size(); ++i) {
    const PortSpec &p = sc.spec->ports[i];
    std::string where = place(p.where, sc.where + " port '" + p.name + "'");
    if (p.name.empty())
      throw DesignError(place(p.where, sc.where + " port " + std::to_string(i)), "a port needs a name");
    // Ports and operation results share this one table, so an operation cannot reuse a port's name
    // either; buildNodes makes the same check.
    if (sc.symbols.count(p.name))
      throw DesignError(where, "a second value named '" + p.name + "'");
    if (p.direction < 0 || p.direction > 2)
      throw DesignError(where, "direction " + std::to_string(p.direction) + " is not 0, 1 or 2");
    if (p.ifType < 0)
      throw DesignError(where, "interface kind " + std::to_string(p.ifType) + " is negative");

    const GlobalInfo *global = nullptr;
    if (p.global) {
      auto it = globals.find(p.name);
      if (it == globals.end())
        throw DesignError(where, "no global named '" + p.name + "'");
      global = &it->second;
      // A port bound to a global may leave its type out. If it gives one, it must be the very same
      // type object, since the comparison is by address.
      if (p.type && p.type != global->spec->type)
        throw DesignError(where, "the port's type differs from the global's");
    }
    ssdm::Type *valueType = global ? global->spec->type : p.type;
    if (!valueType || valueType->isVoidTy())
      throw DesignError(where, "a port needs a non-void type");
    ssdm::Type *type = p.pointer ? types.getPointer(valueType) : valueType;

    auto *port = keep(store.objects, new ssdm::Port(p.name, type));
    port->mDirection = p.direction;
    port->mIfType = p.ifType;
    port->mUnsigned = p.isUnsigned;
    port->mHidden = p.hidden;
    port->mRegistered = p.registered;
    port->mIndex = static_cast<unsigned>(i);
    port->mDfPipelinePort = p.dfPipeline;
    port->mDfPipelineProp = p.dfPipelineProp;
    port->mStatic = p.isStatic;
    // For a global, the array size, constness and initial values come from the global's spec, and
    // the port's own settings for these are not read. In both branches the size is stored before
    // setInit, which depends on it.
    if (global) {
      port->mGlobal = true;
      port->mArraySize = global->spec->arraySize;
      port->mConstant = global->spec->constant;
      port->mLLVMValue = global->variable;
      setInit(port, global->spec->init, where);
    } else {
      port->mArraySize = p.arraySize;
      port->mConstant = p.constant;
      setInit(port, p.init, where);
    }
    // This has to wait until the branches above have settled both the constness and the array
    // size, whichever spec they came from.
    if (port->mConstant && !port->isArrayType())
      throw DesignError(where, "only an array can be a constant port");

    auto *value = keep(store.values, new fsmd::StgPort(fsmd::StgValue::KindPort, nextId(), port, sc.fsmd));
    value->mNumMemPorts = p.memPorts;
    // Port and value now refer to each other: the value was built from the port, and this line
    // gives the way back.
    port->mStgValue = value;
    sc.cdfg->mPorts.push_back(port);
    sc.fsmd->mPorts.push_back(value);
    sc.symbols[p.name] = port;

    llvm::Type *argTy = type->getLLVMType();
    // An array is passed by address: a port of 16 elements of a 32-bit integer type becomes a
    // pointer to that integer type, not an array argument.
    if (port->isArrayType())
      argTy = llvm::PointerType::getUnqual(argTy);
    argTypes.push_back(argTy);
  }

  // The graph's LLVM function, so that every function is a real global value.
  auto *fnTy = llvm::FunctionType::get(sc.cdfg->getType()->getLLVMType(), argTypes, false);
  sc.cdfg->mLLVMValue = llvm::Function::Create(fnTy, llvm::GlobalValue::ExternalLinkage, sc.spec->name, *store.module);
}

void Build::buildBody(Scope &sc) {
  buildStates(sc);
  buildBlocks(sc);
  buildNodes(sc);
  deriveDataflows(sc);
  deriveTransitions(sc);
  derivePipelines(sc);
  refusePipelineTransitions(sc);
  deriveDfPipelines(sc);
  deriveDfChannels(sc);
}

void Build::buildStates(Scope &sc) {
  if (sc.spec->numStates == 0)
    throw DesignError(sc.where, "a function needs at least one state");
  if (sc.spec->numStates > kMaxStates)
    throw DesignError(sc.where,
                      std::to_string(sc.spec->numStates) + " states are more than " + std::to_string(kMaxStates));
  // State numbers start at 1, so state n sits at mStates[n - 1]; buildNodes relies on that offset.
  for (unsigned n = 1; n <= sc.spec->numStates; ++n) {
    auto *s = keep(store.values, new fsmd::State(nextId(), sc.fsmd, n));
    sc.fsmd->mStates.push_back(s);
  }
}

void Build::buildBlocks(Scope &sc) {
  for (std::size_t i = 0; i < sc.spec->blocks.size(); ++i) {
    const BlockSpec &b = sc.spec->blocks[i];
    std::string where = place(b.where, sc.where + " block " + std::to_string(i));
    if (b.name.empty())
      throw DesignError(where, "a block needs a name");
    if (sc.blocks.count(b.name))
      throw DesignError(where, "a second block named '" + b.name + "'");
    auto *block = keep(store.blocks, new ssdm::BasicBlock());
    block->mName = b.name;
    // Blocks keep their spec order, which lets buildNodes pair spec block i with mBlocks[i]. The
    // name table serves branch targets and phi inputs, which may name a block that comes later.
    block->mIndex = static_cast<unsigned>(i);
    sc.cdfg->mBlocks.push_back(block);
    sc.blocks[b.name] = block;
  }
}

// Fills the function with nodes and one operation per state that a node occupies. No operand is
// looked up before each named result is in the symbol table.
void Build::buildNodes(Scope &sc) {
  TypeTable &types = *store.types;
  const unsigned numStates = sc.spec->numStates;

  std::size_t numOps = 0;
  for (const BlockSpec &b : sc.spec->blocks)
    numOps += b.ops.size();
  sc.symbols.reserve(sc.symbols.size() + numOps);
  sc.nodes.reserve(numOps);

  // Pass 1: nodes and their per-state operations, so that operands may
  // refer to values defined later (loop-carried phi inputs).
  for (std::size_t bi = 0; bi < sc.spec->blocks.size(); ++bi) {
    const BlockSpec &b = sc.spec->blocks[bi];
    ssdm::BasicBlock *block = sc.cdfg->mBlocks[bi];
    for (std::size_t oi = 0; oi < b.ops.size(); ++oi) {
      const OpSpec &o = b.ops[oi];
      const std::string where =
          placeOr(o.where, [&] { return sc.where + " block '" + b.name + "' " + opLabel(o, oi); });
      if (o.opcode == 0)
        throw DesignError(where, "an operation needs an opcode");
      ssdm::Type *type = o.type ? o.type : types.getVoid();
      if (o.pointer && type->isVoidTy())
        throw DesignError(where, "a pointer result needs a non-void \"type\"");
      if (o.pointer)
        type = types.getPointer(type);
      if (!type->isVoidTy() && o.name.empty())
        throw DesignError(where, "an operation with a result needs a name");
      ssdm::SsdmObj **symbol = nullptr;
      if (!o.name.empty()) {
        // One lookup both detects a duplicate and reserves the name. The entry stays null until
        // the node exists, and its address is kept in symbol to be filled in below.
        auto [entry, fresh] = sc.symbols.try_emplace(o.name, nullptr);
        if (!fresh)
          throw DesignError(where, "a second value named '" + o.name + "'");
        symbol = &entry->second;
      }
      if (ssdm::isTerminatorOpcode(o.opcode) && oi + 1 != b.ops.size())
        throw DesignError(where, "a terminator must be the last operation of its block");
      if (o.state < 1 || o.state > numStates)
        throw DesignError(where,
                          "state " + std::to_string(o.state) + " is not one of 1 to " + std::to_string(numStates));
      // The last state used is state + span - 1. With 4 states, state 2 with span 3 ends at 4 and
      // is accepted, while span 4 would end at 5 and is refused.
      if (o.span < 1 || o.state + o.span - 1 > numStates)
        throw DesignError(where, "span " + std::to_string(o.span) + " from state " + std::to_string(o.state) +
                                     " runs past the last state");

      auto *node = keep(store.objects, new ssdm::Node(o.name, type));
      node->mOpcode = o.opcode;
      node->mBlock = block;
      node->mCdfg = sc.cdfg;
      node->mCmpPredicate = o.cmpPredicate;
      node->mFieldIndex = o.fieldIndex;
      node->mArraySize = o.arraySize;
      // The array size is assigned just above because setInit reads it to choose its branch.
      setInit(node, o.init, where);
      block->mNodes.push_back(node);
      if (node->isTerminator())
        block->mTerminator = node;
      sc.cdfg->mNodes.push_back(node);
      if (symbol)
        *symbol = node;
      // Pass 2 needs the spec again, so its address is kept beside the node. The specs must
      // therefore stay in place until wiring is done.
      sc.nodes.emplace_back(&o, node);
      // Remembered so that refuseRecursion, which sees only the finished graph, can still point at
      // the call in the input.
      if (o.opcode == ssdm::opc::Call)
        opPlaces[node] = where;

      std::vector<fsmd::Operation *> &opVec = sc.fsmd->mOpVecs[node];
      for (unsigned k = 0; k < o.span; ++k) {
        fsmd::Operation *op = o.opcode == ssdm::opc::PHI ? new fsmd::StgOpPhi(nextId(), node, sc.fsmd)
                                                         : new fsmd::Operation(nextId(), node, sc.fsmd);
        keep(store.values, op);
        fsmd::State *state = sc.fsmd->mStates[o.state - 1 + k];
        op->mState = state;
        op->mSpan = static_cast<int>(o.span);
        // Steps count down to 1. A node in state 2 with span 3 gets operations in states 2, 3 and
        // 4 with steps 3, 2 and 1, so the first is the one whose step equals its span.
        op->mStep = static_cast<int>(o.span - k);
        op->mVarName = o.varName;
        state->mOps.push_back(op);
        sc.fsmd->mOps.push_back(op);
        opVec.push_back(op);
      }
      // The first operation stands for the node as a value. The span check above guarantees that
      // there is one.
      node->mStgValue = opVec.front();
    }
  }

  // Pass 2: operands, callees, branches and predicates.
  for (auto &[spec, node] : sc.nodes)
    wireNode(sc, *spec, node);
}

ssdm::Cdfg *Build::intrinsic(unsigned opcode) {
  auto it = intrinsics.find(opcode);
  if (it != intrinsics.end())
    return it->second;
  std::string name = ssdm::getOpcodeName(opcode);
  if (name.empty())
    name = std::to_string(opcode);
  auto *cdfg = keep(store.objects, new ssdm::Cdfg("_ssdm_op_" + name, store.types->getVoid()));
  intrinsics[opcode] = cdfg;
  return cdfg;
}

// Links a source to a sink. With inPreds false the edge only records its two ends and index:
// neither side lists it, as wireNode wants for switch case values, which are not operands.
ssdm::Edge *Build::addEdge(ssdm::SsdmObj *source, ssdm::Node *sink, unsigned index, bool inPreds) {
  auto *e = keep(store.edges, new ssdm::Edge());
  e->mSource = source;
  e->mSink = sink;
  e->mOperandIndex = index;
  if (!inPreds)
    return e;
  sink->mPreds.push_back(e);
  // Comparing with the last user is enough to avoid repeats, because wireNode finishes one node
  // before starting the next. An operation that multiplies x by itself appears once among x's
  // users but adds two outgoing edges.
  if (source->mUsers.empty() || source->mUsers.back() != sink)
    source->mUsers.push_back(sink);
  if (auto *n = llvm::dyn_cast<ssdm::Node>(source))
    n->mOutEdges.push_back(e);
  return e;
}

// Finds or creates the object that an operand refers to. Constants and array elements are cached
// in the Scope, so equal ones within a function share one object, while another function gets its
// own, tied to its own Fsmd.
ssdm::SsdmObj *Build::resolve(Scope &sc, const ValueRef &ref, const std::string &where) {
  TypeTable &types = *store.types;
  auto makeValue = [&](ssdm::Constant *c) {
    auto *v = keep(store.values, new fsmd::StgConst(fsmd::StgValue::KindConst, nextId(), c, sc.fsmd));
    c->mStgValue = v;
    sc.fsmd->mConsts.push_back(v);
    return c;
  };

  switch (ref.kind) {
  case ValueRef::Named: {
    auto it = sc.symbols.find(ref.name);
    if (it == sc.symbols.end())
      throw DesignError(where, "no value named '" + ref.name + "'");
    return it->second;
  }
  case ValueRef::Int: {
    ssdm::Type *type = ref.type ? ref.type : types.getInt(32);
    if (type->getTypeID() != ssdm::Type::IntegerTyID)
      throw DesignError(where, "an integer constant needs an integer type");
    llvm::APInt v = toAPInt(ref.number, type, where);
    // The key is the signed text of the stored bits, not the text in the spec. For an 8-bit type,
    // 255 and -1 have the same bits, so both become "-1" and share one constant.
    std::string text = llvm::toString(v, 10, true);
    auto key = std::make_pair(type, text);
    if (auto it = sc.constants.find(key); it != sc.constants.end())
      return it->second;
    auto *c = keep(store.objects, new ssdm::Constant(text, type));
    c->mConstType = ssdm::Constant::ConstInt;
    c->mText = text;
    c->mIntValue = v;
    c->mDouble = v.signedRoundToDouble();
    sc.constants[key] = c;
    return makeValue(c);
  }
  case ValueRef::Real: {
    ssdm::Type *type = ref.type ? ref.type : types.getDouble();
    if (type->getTypeID() != ssdm::Type::FloatTyID && type->getTypeID() != ssdm::Type::DoubleTyID)
      throw DesignError(where, "a real constant needs the type float or double");
    llvm::APInt bits = toAPInt(ref.number, type, where);
    // The value is read back from the bits, so for a float the text and mDouble show the number
    // after rounding, not the one in the spec.
    double d =
        type->getTypeID() == ssdm::Type::FloatTyID ? static_cast<double>(bits.bitsToFloat()) : bits.bitsToDouble();
    std::string text = ssdm::Digit::dtos(d);
    auto key = std::make_pair(type, text);
    if (auto it = sc.constants.find(key); it != sc.constants.end())
      return it->second;
    auto *c = keep(store.objects, new ssdm::Constant(text, type));
    c->mConstType = ssdm::Constant::ConstFloat;
    c->mText = text;
    c->mIntValue = bits;
    c->mDouble = d;
    sc.constants[key] = c;
    return makeValue(c);
  }
  case ValueRef::ArrayElem: {
    auto it = sc.symbols.find(ref.name);
    if (it == sc.symbols.end())
      throw DesignError(where, "no array named '" + ref.name + "'");
    ssdm::SsdmObj *array = it->second;
    if (!array->isArrayType())
      throw DesignError(where, "'" + ref.name + "' is not an array");
    // Indices start at 0, so an array of 8 elements accepts 0 to 7. A scalar has already been
    // refused above.
    if (ref.index >= array->getArraySize())
      throw DesignError(where, "element " + std::to_string(ref.index) + " is past the end of '" + ref.name + "' (" +
                                   std::to_string(array->getArraySize()) + " elements)");
    auto key = std::make_pair(array, ref.index);
    if (auto e = sc.elements.find(key); e != sc.elements.end())
      return e->second;
    // An array reached through a pointer type has its element type one level down; otherwise the
    // object's type already is the element type.
    ssdm::Type *elemType = array->getType()->isPointerTy() ? array->getType()->getElementType() : array->getType();
    auto *c = keep(store.objects, new ssdm::Constant(ref.name + "[" + std::to_string(ref.index) + "]", elemType));
    c->mConstType = ssdm::Constant::ConstArrayElem;
    c->mArrayObj = array;
    c->mArrayIdx = ref.index;
    c->mText = ref.name;
    sc.elements[key] = c;
    return makeValue(c);
  }
  }
  throw DesignError(where, "an operand of unknown kind");
}

// Builds a condition that holds if one of its products holds, a product being literals that must
// hold together. No products therefore means false and a single empty product means true; both use
// the shared objects made in Build::run.
ssdm::Predicate *Build::makePredicate(Scope &sc, const PredicateSpec &spec, const std::string &where) {
  if (spec.products.empty())
    return falsePredicate;
  if (spec.products.size() == 1 && spec.products.front().empty())
    return truePredicate;
  auto *pred = keep(store.predicates, new ssdm::Predicate());
  for (std::size_t pi = 0; pi < spec.products.size(); ++pi) {
    ssdm::Predicate::Product product;
    for (std::size_t li = 0; li < spec.products[pi].size(); ++li) {
      const LiteralSpec &lit = spec.products[pi][li];
      std::string at =
          place(spec.where, where + " predicate") + " product " + std::to_string(pi) + " literal " + std::to_string(li);
      auto it = sc.symbols.find(lit.node);
      if (it == sc.symbols.end())
        throw DesignError(at, "no value named '" + lit.node + "'");
      ssdm::SsdmObj *obj = it->second;
      ssdm::Type *type = obj->getType();
      if (type->getTypeID() != ssdm::Type::IntegerTyID)
        throw DesignError(at, "a predicate literal needs an integer value");
      llvm::APInt value = toAPInt(lit.value, type, at);
      pred->mTerms.emplace_back(obj, value);
      // The literal is built from the address of the term just added, so mTerms must not move its
      // elements as it grows.
      product.push_back(ssdm::Predicate::Literal(&pred->mTerms.back(), lit.inverted));
    }
    // An empty product is true by itself and would make the whole condition true whatever the
    // others say, so it is refused next to other products.
    if (product.empty())
      throw DesignError(place(spec.where, where + " predicate") + " product " + std::to_string(pi),
                        "an empty product is only allowed as the whole predicate (true)");
    pred->mProducts.push_back(std::move(product));
  }
  return pred;
}

// Connects one node to its callee, operands, blocks and predicate, then copies the result to its
// operations. The symbols and blocks of the function must be complete, since an operand may name a
// later node.
void Build::wireNode(Scope &sc, const OpSpec &o, ssdm::Node *node) {
  const std::string where = placeOr(
      o.where, [&] { return sc.where + " op '" + (o.name.empty() ? ssdm::getOpcodeName(o.opcode) : o.name) + "'"; });
  const std::vector<fsmd::Operation *> &ops = sc.fsmd->mOpVecs[node];
  fsmd::Fsmd *callee = nullptr;

  if (ssdm::hasCalleeOperand(o.opcode)) {
    ssdm::Cdfg *target = nullptr;
    if (o.opcode == ssdm::opc::Call) {
      auto it = functionsByName.find(o.callee);
      if (o.callee.empty() || it == functionsByName.end())
        throw DesignError(where, o.callee.empty() ? "a call needs a callee" : "no function named '" + o.callee + "'");
      callee = it->second;
      target = callee->getCdfg();
      if (o.operands.size() != target->getPorts().size())
        throw DesignError(where, "calls '" + o.callee + "' with " + std::to_string(o.operands.size()) +
                                     " arguments; it has " + std::to_string(target->getPorts().size()) + " ports");
      node->mCallee = target;
    } else {
      target = intrinsic(o.opcode);
    }
    // The callee takes operand slot 0, so the arguments of a call start at slot 1. This edge must
    // be added before the operand loop.
    addEdge(target, node, 0, true);
  } else if (!o.callee.empty()) {
    throw DesignError(where, "only a call names a callee");
  }

  for (std::size_t i = 0; i < o.operands.size(); ++i) {
    const ValueRef &ref = o.operands[i];
    const std::string at = placeOr(ref.where, [&] { return where + " operand " + std::to_string(i); });
    ssdm::SsdmObj *source = resolve(sc, ref, at);
    // A phi may read itself because the value comes from an earlier pass through the loop; another
    // operation would need its result before producing it.
    if (source == node && o.opcode != ssdm::opc::PHI)
      throw DesignError(at, "an operation cannot read its own result");
    // The slot is the current length of mPreds and not i, because a callee may already hold slot
    // 0. Operand 0 of a call thus gets index 1.
    addEdge(source, node, static_cast<unsigned>(node->mPreds.size()), true);
  }

  if (o.opcode == ssdm::opc::PHI) {
    if (o.operands.empty() || o.incomingBlocks.size() != o.operands.size())
      throw DesignError(where, "a phi needs one incoming block per operand");
    // Incoming block i belongs to operand i, so the two lists must keep the same order.
    for (std::size_t i = 0; i < o.incomingBlocks.size(); ++i) {
      auto it = sc.blocks.find(o.incomingBlocks[i]);
      if (it == sc.blocks.end())
        throw DesignError(where + " incoming " + std::to_string(i), "no block named '" + o.incomingBlocks[i] + "'");
      node->mIncomingBlocks.push_back(it->second);
    }
  } else if (!o.incomingBlocks.empty()) {
    throw DesignError(where, "only a phi has incoming blocks");
  }

  if (!o.targets.empty() && !node->isTerminator())
    throw DesignError(where, "only a terminator has branch targets");
  for (std::size_t i = 0; i < o.targets.size(); ++i) {
    auto it = sc.blocks.find(o.targets[i]);
    if (it == sc.blocks.end())
      throw DesignError(where + " target " + std::to_string(i), "no block named '" + o.targets[i] + "'");
    node->mBranches.push_back(it->second);
  }
  if (o.opcode == ssdm::opc::Br) {
    if (o.targets.size() == 2 && o.operands.size() == 1)
      node->mCondition = node->mPreds[0];
    else if (!(o.targets.size() == 1 && o.operands.empty()))
      throw DesignError(where, "a branch has one target, or a condition and two targets");
  } else if (o.opcode == ssdm::opc::Switch) {
    if (o.operands.size() != 1 || o.targets.empty())
      throw DesignError(where, "a switch needs a condition and at least one target");
    if (!o.caseValues.empty() && o.caseValues.size() != o.targets.size())
      throw DesignError(where, "a switch needs one case value (or none) per target");
    node->mCondition = node->mPreds[0];
    // A target without a value gets a null entry to keep mCondValues lined up with mBranches.
    // Values of none, 1 and 2 for three targets give null, the edge for 1 and the edge for 2. With
    // no case values at all, the list stays empty.
    for (std::size_t i = 0; i < o.caseValues.size(); ++i) {
      ssdm::Edge *e = nullptr;
      if (o.caseValues[i]) {
        std::string at = place(o.caseValues[i]->where, where + " case " + std::to_string(i));
        e = addEdge(resolve(sc, *o.caseValues[i], at), node, 0, false);
      }
      node->mCondValues.push_back(e);
    }
  } else if (!o.caseValues.empty()) {
    throw DesignError(where, "only a switch has case values");
  }

  ssdm::Predicate *pred = makePredicate(sc, o.predicate, where);
  // The operations of a node share one predicate and the same operands in whichever state they
  // run. Operands follow mPreds, so a callee comes first and switch case values are absent.
  for (fsmd::Operation *op : ops) {
    op->mPredicate = pred;
    op->mCallee = callee;
    for (ssdm::Edge *e : node->mPreds)
      op->mOperands.push_back(fsmd::Fsmd::getStgValue(e->getSource()));
  }
}

} // namespace synth::detail
