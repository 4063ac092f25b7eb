/*
 * Builds a one-function design of exactly numOps operations by filling a plain specification from
 * the inside out: operations go into a block, the block into the function, the function into the
 * builder. Operations refer to each other by name, so the code appends a value's producer before
 * its users.
 */
#include "ChainDesign.h"

#include "ssdm/Opcodes.h"
#include "synth/DesignBuilder.h"
#include "synth/TypeTable.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace casbench {

std::unique_ptr<synth::Design> makeChainDesign(unsigned numOps, unsigned opsPerState) {
  // Checked first because the unsigned numOps - 4 below would wrap and opsPerState is a divisor.
  if (numOps < 4 || opsPerState == 0)
    throw std::invalid_argument("a chain needs four operations and at least one per state");

  static const unsigned kOpcodes[] = {ssdm::opc::Add, ssdm::opc::Sub, ssdm::opc::Mul,
                                      ssdm::opc::And, ssdm::opc::Or,  ssdm::opc::Xor};
  synth::DesignBuilder builder("chain");
  ssdm::Type *i32 = builder.types().getInt(32);

  synth::FunctionSpec f;
  f.name = "chain";
  f.returnType = i32;
  // The last binary operation has index numOps - 4, so this is its state: 1000 operations at 10
  // per state give 996 / 10 + 1 = 100.
  f.numStates = (numOps - 4) / opsPerState + 1;
  for (const char *name : {"a", "b"}) {
    synth::PortSpec p;
    p.name = name;
    p.type = i32;
    f.ports.push_back(std::move(p));
  }

  // The ports are read once: a model computes with values, not ports.
  synth::BlockSpec block;
  block.name = "entry";
  block.ops.reserve(numOps);
  for (const char *port : {"a", "b"}) {
    synth::OpSpec read;
    read.name = std::string(port) + "_in";
    read.opcode = ssdm::opc::IfRead;
    read.type = i32;
    read.operands = {synth::ValueRef::named(port)};
    read.state = 1;
    block.ops.push_back(std::move(read));
  }
  std::string previous = "a_in";
  // Leaves room for the two reads and the return; numOps = 4 yields x0 alone.
  for (unsigned i = 0; i + 3 < numOps; ++i) {
    synth::OpSpec o;
    o.name = "x" + std::to_string(i);
    o.opcode = kOpcodes[i % (sizeof kOpcodes / sizeof kOpcodes[0])];
    o.type = i32;
    o.operands = {synth::ValueRef::named(previous), synth::ValueRef::named("b_in")};
    o.state = i / opsPerState + 1;
    // The name must be copied before o is moved from.
    previous = o.name;
    block.ops.push_back(std::move(o));
  }
  synth::OpSpec ret;
  ret.opcode = ssdm::opc::Ret;
  ret.operands = {synth::ValueRef::named(previous)};
  ret.state = f.numStates;
  block.ops.push_back(std::move(ret));
  f.blocks.push_back(std::move(block));

  builder.addFunction(std::move(f));
  return builder.build();
}

} // namespace casbench
