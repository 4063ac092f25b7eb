#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ssdm {
class Type;
}

namespace synth {

// Bounds on what a design may ask for, so that no design file can make the
// builder exhaust memory.
constexpr unsigned kMaxStates = 1u << 20;
constexpr unsigned kMaxArraySize = 1u << 20;
constexpr unsigned kMaxIntWidth = 1u << 16;
// Bounds on nesting, so that no design file can exhaust the stack: levels
// of a design file's JSON, of structure types in one another, and of calls.
constexpr unsigned kMaxJsonDepth = 64;
constexpr unsigned kMaxTypeDepth = 16;
constexpr unsigned kMaxCallDepth = 256;

// Plain descriptions of a design, filled by the design-file loader or by a
// program, and turned into the data model by DesignBuilder. Every spec
// carries an optional `where` text naming its place for error messages;
// when empty the builder names the place by function and value names.

// A number of an initializer or constant: an integer as decimal text (any
// width, a leading '-' allowed) or a real.
struct Number {
  bool isReal = false;
  double real = 0.0;
  std::string integer = "0";

  static Number of(std::int64_t v);
  static Number ofReal(double v);
  static Number ofText(std::string decimal);
};

// An operand: a named value of the function (port or operation), an
// integer or real constant, or one element of a constant array.
struct ValueRef {
  enum Kind { Named, Int, Real, ArrayElem };
  Kind kind = Named;
  std::string name;           // Named: the value; ArrayElem: the array port
  Number number;              // Int, Real
  ssdm::Type *type = nullptr; // Int, Real: null means i32 or double
  unsigned index = 0;         // ArrayElem
  std::string where;

  static ValueRef named(std::string name);
  static ValueRef integer(std::int64_t v, ssdm::Type *type = nullptr);
  static ValueRef real(double v, ssdm::Type *type = nullptr);
  static ValueRef element(std::string array, unsigned index);
};

// One literal of a predicate: node == value, or node != value when inverted.
struct LiteralSpec {
  std::string node;
  Number value = Number::of(1);
  bool inverted = false;
};

// A sum of products. The default is true (one empty product); no product
// at all is false.
struct PredicateSpec {
  std::vector<std::vector<LiteralSpec>> products{{}};
  std::string where;

  static PredicateSpec alwaysTrue() { return PredicateSpec(); }
  static PredicateSpec alwaysFalse() {
    PredicateSpec p;
    p.products.clear();
    return p;
  }
};

struct GlobalSpec {
  std::string name;
  ssdm::Type *type = nullptr; // element type for an array
  unsigned arraySize = 0;     // 0: a scalar
  bool constant = false;
  std::vector<Number> init; // empty: no initializer; one value for a scalar
  std::string where;
};

struct PortSpec {
  std::string name;
  ssdm::Type *type = nullptr; // the value type; a pointer port adds the pointer
  bool pointer = false;
  int direction = 0; // 0 in, 1 out, 2 in-out
  int ifType = 0;    // 0 wire, 1 and 2 memory, 3 FIFO, 4 and up bus
  bool isUnsigned = false;
  unsigned arraySize = 0;
  bool constant = false; // a constant array
  bool global = false;   // the design global of the same name
  bool isStatic = false;
  bool hidden = false;
  bool registered = false;
  bool dfPipeline = false;
  int dfPipelineProp = 0;
  unsigned memPorts = 1;
  std::vector<Number> init;
  std::string where;
};

struct OpSpec {
  std::string name; // empty for an operation nobody reads
  unsigned opcode = 0;
  ssdm::Type *type = nullptr;     // null: void
  bool pointer = false;           // the result is a pointer to type
  unsigned arraySize = 0;         // an array allocation
  std::vector<ValueRef> operands; // data operands (the callee of a call-like node excluded)
  std::string callee;             // Call: the called function
  unsigned state = 1;             // issuing state, 1-based
  unsigned span = 1;              // states occupied, consecutive from `state`
  PredicateSpec predicate;
  std::vector<std::string> targets;                // terminators: successor blocks
  std::vector<std::optional<ValueRef>> caseValues; // Switch: per target, none for default
  std::vector<std::string> incomingBlocks;         // Phi: block of each operand
  unsigned cmpPredicate = 0;
  unsigned fieldIndex = 0;
  std::string varName;
  std::vector<Number> init; // an allocation's initial value(s)
  std::string where;
};

struct BlockSpec {
  std::string name;
  std::vector<OpSpec> ops;
  std::string where;
};

struct TransitionSpec {
  unsigned from = 0; // 1-based
  unsigned to = 0;
  PredicateSpec predicate;
  std::string where;
};

struct PipelineSpec {
  std::vector<unsigned> states; // 1-based, in depth order
  unsigned ii = 1;
  std::optional<unsigned> exitState; // derived when absent
  std::string where;
};

struct DfPipelineSpec {
  std::vector<unsigned> states;
  std::string loopBlock;
  std::string where;
};

struct DfChannelSpec {
  std::string value;
  unsigned depth = 1;
  std::string where;
};

struct FunctionSpec {
  std::string name;
  ssdm::Type *returnType = nullptr; // null: void
  std::vector<PortSpec> ports;
  std::vector<BlockSpec> blocks;
  unsigned numStates = 1;
  // Absent: each state goes to the next, the last to none.
  std::optional<std::vector<TransitionSpec>> transitions;
  std::optional<std::int64_t> latency; // absent: derived
  bool pipelined = false;              // the whole body is one pipeline
  unsigned ii = 1;
  bool combinational = false;
  bool datapathOnly = false;
  bool dfPipelineModule = false;
  std::vector<PipelineSpec> pipelines;
  std::vector<DfPipelineSpec> dfPipelines;
  std::vector<DfChannelSpec> dfChannels;
  std::string where;
};

} // namespace synth
