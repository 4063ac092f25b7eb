// Small designs for the model writer's unit tests, made with the data
// model's builder, and look-ups of their values by name.
#pragma once

#include "fsmd/DataModel.h"
#include "synth/DesignBuilder.h"
#include "synth/TypeTable.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace castest {

// Refers to a value by name only, so a specification can mention an operation that is added later,
// as a phi does with its loop-carried value.
inline synth::ValueRef ref(const std::string &name) { return synth::ValueRef::named(name); }

// state is where the operation starts and span how many states it takes: state 1 with span 3
// covers states 1 to 3. By default it sits in state 1 alone.
inline synth::OpSpec op(std::string name, unsigned opcode, ssdm::Type *type, std::vector<synth::ValueRef> operands = {},
                        unsigned state = 1, unsigned span = 1) {
  synth::OpSpec o;
  o.name = std::move(name);
  o.opcode = opcode;
  o.type = type;
  o.operands = std::move(operands);
  o.state = state;
  o.span = span;
  return o;
}

inline synth::OpSpec call(std::string name, std::string callee, ssdm::Type *type,
                          std::vector<synth::ValueRef> operands = {}, unsigned state = 1, unsigned span = 1) {
  synth::OpSpec o = op(std::move(name), ssdm::opc::Call, type, std::move(operands), state, span);
  o.callee = std::move(callee);
  return o;
}

// Has no name and no type, so looking up the empty name finds it together with other unnamed
// operations such as branches and void calls.
inline synth::OpSpec ret(unsigned state, std::vector<synth::ValueRef> operands = {}) {
  return op("", ssdm::opc::Ret, nullptr, std::move(operands), state);
}

// The tests pass direction 1 for an output and 2 for an in-out port; the default of 0 is used for
// ports that are read.
inline synth::PortSpec port(std::string name, ssdm::Type *type, int direction = 0, int ifType = 0) {
  synth::PortSpec p;
  p.name = std::move(name);
  p.type = type;
  p.direction = direction;
  p.ifType = ifType;
  return p;
}

// Puts all the operations into a single block named entry. A function with branches needs its
// blocks filled in by hand, as loopDesign does.
inline synth::FunctionSpec function(std::string name, unsigned numStates, std::vector<synth::OpSpec> ops,
                                    std::vector<synth::PortSpec> ports = {}, ssdm::Type *returnType = nullptr) {
  synth::FunctionSpec f;
  f.name = std::move(name);
  f.numStates = numStates;
  f.ports = std::move(ports);
  f.returnType = returnType;
  synth::BlockSpec b;
  b.name = "entry";
  b.ops = std::move(ops);
  f.blocks.push_back(std::move(b));
  return f;
}

// A design being described: types come from the builder; build() makes it.
class DesignMaker {
public:
  DesignMaker() : mBuilder(std::make_unique<synth::DesignBuilder>("test")) {}

  // Types are taken from this builder's own table, so the maker has to exist before the
  // specifications that use them are written.
  synth::TypeTable &types() { return mBuilder->types(); }
  ssdm::Type *i(unsigned width) { return types().getInt(width); }

  DesignMaker &add(synth::FunctionSpec f) {
    mBuilder->addFunction(std::move(f));
    return *this;
  }
  DesignMaker &global(synth::GlobalSpec g) {
    mBuilder->addGlobal(std::move(g));
    return *this;
  }
  DesignMaker &top(std::string name) {
    mBuilder->setTop(std::move(name));
    return *this;
  }
  // The design must not depend on the maker afterwards: loopDesign returns it while its local
  // maker goes out of scope.
  std::unique_ptr<synth::Design> build() { return mBuilder->build(); }

private:
  std::unique_ptr<synth::DesignBuilder> mBuilder;
};

// Throws on an unknown name, so a misspelling in a test ends with a clear message instead of a
// null pointer.
inline fsmd::Fsmd *fn(const synth::Design &d, const std::string &name) {
  fsmd::Fsmd *f = d.findFunction(name);
  if (!f)
    throw std::logic_error("no function " + name);
  return f;
}

inline fsmd::StgPort *portOf(fsmd::Fsmd *f, const std::string &name) {
  for (fsmd::StgPort *p : f->getPorts())
    if (p->getName() == name)
      return p;
  throw std::logic_error("no port " + name);
}

// The operations of a node, issuing first.
inline std::vector<fsmd::Operation *> opsOf(fsmd::Fsmd *f, const std::string &name) {
  // Keeps the order of getOperations, which callers rely on when they take front() as the issuing
  // copy. The result is never empty, because a name without a match throws below.
  std::vector<fsmd::Operation *> found;
  for (fsmd::Operation *o : f->getOperations())
    if (o->getName() == name)
      found.push_back(o);
  if (found.empty())
    throw std::logic_error("no operation " + name);
  return found;
}

// The completing operation (step 1) of a node.
inline fsmd::Operation *finalOf(fsmd::Fsmd *f, const std::string &name) {
  // An operation that takes several states appears once per step under the same name, so the name
  // alone is not enough and the step picks the copy that holds the finished value.
  for (fsmd::Operation *o : opsOf(f, name))
    if (o->getStep() == 1)
      return o;
  throw std::logic_error("no final operation " + name);
}

} // namespace castest
