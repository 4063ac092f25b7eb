// Names, type texts and predicates shared by every printer of the model
// writer. Everything a generated model calls a thing by is made here.
#pragma once

#include "fsmd/CasExport.h"

#include <map>
#include <string>
#include <vector>

namespace llvm {
class APInt;
class raw_ostream;
} // namespace llvm

namespace ssdm {
class Node;
class Port;
class SsdmObj;
class Type;
} // namespace ssdm

namespace fsmd {

class Fsmd;
class Operation;
class Pipeline;
class StgPort;
class StgValue;
struct OperationAttribute;

// Orders values by id, the order in which the design was built, so that
// every table keyed by a value is walked the same way in every run. Ids are
// unique in a process; kind and address only separate values should two
// ever carry the same id, so that they never share an entry.
struct FSMD_EXPORT StgValueIdLess {
  bool operator()(const StgValue *a, const StgValue *b) const;
};

// Orders functions by name (then address), for the same reason.
struct FSMD_EXPORT FsmdNameLess {
  bool operator()(const Fsmd *a, const Fsmd *b) const;
};

// Callee port → the caller's value bound to it, walked in port order.
using PortBindingMap = std::map<StgPort *, StgValue *, StgValueIdLess>;

// Cleans s in place into a name fit for generated code and returns it:
// with stripScope everything up to the first "::" goes; '-', '.', ':' and
// every other character that cannot stand in a C++ identifier become '_';
// a leading decimal digit gets '_' appended at the end.
FSMD_EXPORT std::string &formatString(std::string &s, bool stripScope);
// formatString(name, true), and '_' in front when the result would still
// not start an identifier, for names that stand alone in generated code
// (instance members, caller-side signals). Identity on valid names.
FSMD_EXPORT std::string formatIdentifier(std::string name);
// The identifier of a port or value (operation result, variable, array)
// of the design in generated code: the name itself when it is a plain C++
// identifier that no keyword, reserved name or name of the generated module
// takes; otherwise "_qrv_id_" and the name with every byte but a letter or
// digit written as '_' and two hex digits ("$in" gives "_qrv_id__24in").
// Distinct names give distinct identifiers; the empty name stays empty.
// Every printer names a port or value through this.
FSMD_EXPORT std::string formatValueName(const std::string &name);
// "_qrv_id_" and escapeIdentifierBytes(name): the identifier of a name
// that cannot be kept, always distinct from every kept name.
FSMD_EXPORT std::string mappedValueName(const std::string &name);
// text with every byte but a letter or digit written as '_' and two hex
// digits: distinct texts stay distinct, and the result never holds '_'
// followed by anything but two hex digits.
FSMD_EXPORT std::string escapeIdentifierBytes(const std::string &text);
// A name the writer makes itself (an instance, a signal, a channel) cannot
// stand as it is: no identifier, an implementation name ("__", "_" and a
// capital), a keyword, a name or macro of SystemC, of the headers or of the
// model, or a name with a prefix of the model's own names.
FSMD_EXPORT bool isReservedName(const std::string &name);
// The identifier of a design global: the same in every model of the design
// (formatValueName), mapped also where it would be a return port's name.
FSMD_EXPORT std::string formatGlobalName(const std::string &name);
// The identifiers of f's ports as f's model declares them, in port order;
// callers bind the callee's ports by them. Each is formatValueName of the
// port's name, mapped instead where it would equal a return port, another
// port or the input or output half of an in-out pointer port; a global
// keeps formatGlobalName. Depends on f alone.
FSMD_EXPORT std::vector<std::string> portIdentifiers(fsmd::Fsmd *f);

// s as the contents of a C string literal: backslash, double quote and
// control characters escaped, so no design name can end the literal.
FSMD_EXPORT std::string escapeStringLiteral(const std::string &s);

// An integer constant as C++ text with exactly its value at its width (the
// APInt's): up to 64 bits a decimal, signed or else unsigned with "ULL"
// above 32 bits; wider, a SystemC big unsigned made from its decimal text.
FSMD_EXPORT std::string formatIntConstant(const llvm::APInt &value, bool signedUpTo64);
// Every character of s that cannot stand in a C++ identifier becomes '_'.
std::string &replaceNonIdentifierChars(std::string &s);
// The number that the low 32 (float) or 64 (double) bits of an initializer
// or table element hold, by the element's type id (FloatTyID or else double).
double realFromBits(const llvm::APInt &bits, int typeId);
// The type a pointer or array type stands for, through every level; any
// other type (and null) as it is.
const ssdm::Type *unwrapType(const ssdm::Type *t);
// The bit width of a value's object; 0 for no value or no object.
unsigned bitWidthOf(fsmd::StgValue *v);
// v is an operation that allocates an array.
bool isArrayAllocation(const fsmd::StgValue *v);
// The name of a phi's copy: "_copy" after the name, before any index.
std::string phiCopyName(std::string name);

FSMD_EXPORT std::string GenerateName(std::string name);
FSMD_EXPORT std::string GenerateTypeString(const ssdm::Type *type);
FSMD_EXPORT std::string GenerateTypeString(const ssdm::SsdmObj *obj, bool noPointer);
FSMD_EXPORT std::string GetInitializer(fsmd::StgValue *v);
FSMD_EXPORT std::string getPrefix();

FSMD_EXPORT std::string getStartSignalName();
FSMD_EXPORT std::string getResetSignalName();
FSMD_EXPORT std::string getDoneSignalName();
FSMD_EXPORT std::string getReadySignalName();
FSMD_EXPORT std::string getClkSignalName();
FSMD_EXPORT std::string GetControlSignalName(fsmd::Fsmd *f, std::string sig);
FSMD_EXPORT std::string getReturnPortName(fsmd::Fsmd *f, int i);
FSMD_EXPORT std::string getReturnSignalName(fsmd::Fsmd *f, int i);
FSMD_EXPORT std::string getReturnTypeName(fsmd::Fsmd *f);
FSMD_EXPORT llvm::raw_ostream &operator<<(llvm::raw_ostream &os, fsmd::OperationAttribute a);

FSMD_EXPORT bool hasReturnValue(fsmd::Fsmd *f);
FSMD_EXPORT ssdm::Type *getReturnType(fsmd::Fsmd *f);
FSMD_EXPORT bool isStructureRet(fsmd::Fsmd *f);
FSMD_EXPORT unsigned GetNumReturnValue(fsmd::Fsmd *f);

FSMD_EXPORT bool isPointerPort(ssdm::Port *port);
FSMD_EXPORT bool isPointerPort(fsmd::StgPort *port);
FSMD_EXPORT bool isInOutPointerPort(ssdm::Port *port);
FSMD_EXPORT bool isOutPointerPort(ssdm::Port *port);
FSMD_EXPORT bool isOutputOnlyPort(fsmd::StgPort *port);
FSMD_EXPORT bool isMemoryPort(ssdm::Port *port);
FSMD_EXPORT bool isMemoryPort(fsmd::StgPort *port);
FSMD_EXPORT bool isMultiDriverOutputPtrPort(fsmd::StgPort *p, bool &hasStore, const PortBindingMap &binding);
FSMD_EXPORT bool isDfChannel(fsmd::StgValue *v);
FSMD_EXPORT bool isGlobal(fsmd::StgValue *v);
FSMD_EXPORT bool isDataOperation(fsmd::Operation *op);
// A FIFO read that waits for its word: any but a non-blocking one.
FSMD_EXPORT bool isBlockingFifoRead(const ssdm::Node *node);
FSMD_EXPORT bool isInRealPipeline(fsmd::Operation *op);
FSMD_EXPORT fsmd::Pipeline *getPipelineOfOp(fsmd::Operation *op);

} // namespace fsmd
