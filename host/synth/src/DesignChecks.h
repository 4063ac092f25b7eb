#pragma once

// Checks of a design file beyond its own consistency: what the model writer
// cannot print is refused when the file is read. Private to the library.

#include "synth/Design.h"
#include "synth/DesignSpec.h"

#include "ssdm/Node.h"
#include "ssdm/SsdmObj.h"

#include <map>
#include <string>
#include <vector>

namespace synth {

class TypeTable;

// A type as the design file writes it ("i16", "a pointer to float").
std::string typeText(const ssdm::Type *t);

// The object data operand i of node reads, or null.
const ssdm::SsdmObj *operandObject(const ssdm::Node *node, std::size_t i);

// What a pointer type points at (the type of the value a pointer port
// passes); any other type as it is.
const ssdm::Type *pointee(const ssdm::Type *t);

// The function's operations in the file's order: the builder makes one
// node per operation in that order, so entry k describes node k.
std::vector<const OpSpec *> opSpecsInFileOrder(const FunctionSpec &f);

// Refuses, with DesignError at the operand's place, a port of the function
// used directly where a model needs its value (it is read through an
// interface read), and operands whose type differs from the one the
// operation computes in. Names that refer to nothing are left to the
// builder.
void checkOperandsForModels(const FunctionSpec &f, const std::map<std::string, ssdm::Type *> &globalTypes,
                            TypeTable &types);

// Refuses, with DesignError at the later call's place, two calls of one
// callee from one function that pass another value for a port: a model
// binds each callee port to one channel, so one of the two calls would read
// what nobody wrote. f is the FunctionSpec the design's function `built` was made of.
void refuseRebinding(const FunctionSpec &f, const Design &design, std::size_t index);

// Refuses, with DesignError at the argument's place, a port of the caller
// passed to a callee port of another interface (a FIFO to a wire, say): the
// callee's port is bound to the caller's port as it stands.
void refusePortsOfOtherInterfaces(const FunctionSpec &f, const Design &design, std::size_t index);

// Refuses, with DesignError at the argument's place, a call argument that
// the model cannot bind the callee's port to (an array alloca to a wire, a
// value to a pointer the callee reads, an input of the caller to a port the
// callee writes, a FIFO used in opposite directions, ...) or, for what is
// no plain value, one of another element type: the model would not
// compile, or would pass other bits. The message says what to pass.
void refuseUnbindableCallArguments(const FunctionSpec &f, const Design &design, std::size_t index);

// Refuses, with DesignError at its place, a call of a callee without a
// fixed latency that completes while a call of a pipelined callee is under
// way, before the state where that call completes: the caller waits there
// for as long as the callee runs, while
// the pipelined callee runs on and drops its done after one cycle, so the
// caller would wait for that done for ever. Likewise a FIFO read, which
// waits for its word, in a state after the issue and before the completing
// one (or guarded, in the issuing state), and a blocking FIFO write, which
// waits for room, there or after the call in the issuing state.
void refuseWaitsDuringPipelinedCalls(const FunctionSpec &f, const Design &design, std::size_t index);

// Refuses, with DesignError at the port's place, an output port of a value
// that the function writes and passes to an output port of a callee, or
// passes to output ports of two callees: the model binds the callees'
// outputs to the port itself, and a SystemC output has one driver.
void refuseMultiDriverPorts(const FunctionSpec &f, const Design &design, std::size_t index);

// Refuses, with DesignError at the load's place, a read of an in-out
// pointer to a value that may come after a write to it: the model reads the
// pointer's input half, which keeps the caller's value. A read in the entry
// block before the first write is taken.
void refuseReadsAfterWritesOfInOutPointers(const FunctionSpec &f);

// Refuses, with DesignError at the operation's or operand's place, a load
// or store whose address is no pointer a model holds (a value, an array
// itself, a scalar alloca without "pointer", a FIFO port), a store into an
// input or a constant array, a getelementptr of anything but an array
// (indices 0 and the element) or a pointer alloca (one index), and a load
// or store of another type than its address points at: the model would
// not compile, or would read or write other bits than the design means.
void refuseBadMemoryAccesses(const FunctionSpec &f, const Design &design, std::size_t index);

// Refuses, with DesignError at the operand's or the operation's place, an
// integer where an operation computes on reals or a real where it computes
// on integers (the arithmetic, compares by their predicate, casts, square
// roots, bit operations, counts and reductions), integer casts that do not
// narrow or widen as they say, a concatenation of another width than its
// operands', a bit cast between a real and an integer wider than 64 bits,
// and a value returned, written to a port or read from one, passed to a
// callee's port or given by a call that the model cannot assign alike to
// its place's type.
// (OperandKindChecks.cpp)
void refuseOperandsOfOtherKinds(const FunctionSpec &f, const Design &design, std::size_t index);

} // namespace synth
