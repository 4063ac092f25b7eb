#include "fsmd/CasNames.h"
#include "fsmd/DesignInfo.h"

#include "fsmd/DataModel.h"

#include <llvm/ADT/SmallString.h>
#include <llvm/ADT/StringExtras.h>
#include <llvm/IR/Function.h>
#include <llvm/IR/GlobalAlias.h>
#include <llvm/IR/GlobalVariable.h>
#include <llvm/Support/Casting.h>
#include <llvm/Support/raw_ostream.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <tuple>
#include <vector>

namespace fsmd {

namespace {

bool isIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A real initializer; negative zero as a floating literal, since "-0"
// would be the integer 0 and lose its sign.
std::string realText(double d) {
  if (d == 0 && std::signbit(d))
    return "-0.0";
  return ssdm::Digit::dtos(d);
}

// Integer, float or double text of one initializer value by the type id of
// its object; other types have no text.
std::string initializerText(const llvm::APInt &value, int typeId) {
  switch (typeId) {
  case ssdm::Type::FloatTyID:
  case ssdm::Type::DoubleTyID:
    return realText(realFromBits(value, typeId));
  case ssdm::Type::IntegerTyID:
    return formatIntConstant(value, true);
  default:
    return "";
  }
}

ssdm::Cdfg *cdfgOf(fsmd::Fsmd *f) { return f ? f->getCdfg() : nullptr; }

std::string functionName(fsmd::Fsmd *f) {
  ssdm::Cdfg *cdfg = cdfgOf(f);
  return cdfg ? cdfg->getName() : std::string();
}

std::uint32_t tempCounter = 0;

// The bucket of a word in a table by its length and its first and last
// letters, so that a name is compared with a word or two at most.
std::size_t reservedBucket(std::string_view s, std::size_t mask) {
  return (s.size() * 7 + static_cast<unsigned char>(s.front()) * 3 + static_cast<unsigned char>(s.back())) & mask;
}

// Words no name the writer keeps may be in the generated code: the C++
// keywords and alternative tokens; the names the generated module calls
// unqualified or declares itself (its processes, members, macros and
// include guards, the runtime's functions); and the macros of the headers a
// model includes.
bool isReservedWord(std::string_view s) {
  struct Table {
    std::size_t mask = 0;
    std::vector<std::vector<std::string_view>> buckets;
  };
  static const Table table = [] {
    const std::string_view words[] = {
        "alignas",
        "alignof",
        "and",
        "and_eq",
        "asm",
        "auto",
        "bitand",
        "bitor",
        "bool",
        "break",
        "case",
        "catch",
        "char",
        "char8_t",
        "char16_t",
        "char32_t",
        "class",
        "compl",
        "concept",
        "const",
        "consteval",
        "constexpr",
        "constinit",
        "const_cast",
        "continue",
        "co_await",
        "co_return",
        "co_yield",
        "decltype",
        "default",
        "delete",
        "do",
        "double",
        "dynamic_cast",
        "else",
        "enum",
        "explicit",
        "export",
        "extern",
        "false",
        "float",
        "for",
        "friend",
        "goto",
        "if",
        "inline",
        "int",
        "long",
        "mutable",
        "namespace",
        "new",
        "noexcept",
        "not",
        "not_eq",
        "nullptr",
        "operator",
        "or",
        "or_eq",
        "private",
        "protected",
        "public",
        "register",
        "reinterpret_cast",
        "requires",
        "return",
        "short",
        "signed",
        "sizeof",
        "static",
        "static_assert",
        "static_cast",
        "struct",
        "switch",
        "template",
        "this",
        "thread_local",
        "throw",
        "true",
        "try",
        "typedef",
        "typeid",
        "typename",
        "union",
        "unsigned",
        "using",
        "virtual",
        "void",
        "volatile",
        "wchar_t",
        "while",
        "xor",
        "xor_eq",
        // The generated module's own unqualified names.
        "DOUT",
        "mainThread",
        "sensitive",
        "wait",
        "next_trigger",
        "name",
        "monitor",
        "proc_cnter",
        "startMonitor",
        "getModuloAdd",
        "mLatCnter",
        "Total_States",
        "fmod",
        "sqrt",
        // The model's own macros and include guards, and the runtime's (and
        // the prefix of its include guards, below).
        "COUNTER",
        "DELTA_CNT",
        "TREVALO_FCMP_HELPERS",
        "VRNT_PKG_H",
#include "ReservedMacros.inc"
    };
    Table t;
    std::size_t size = 1;
    while (size < 2 * std::size(words))
      size *= 2;
    t.mask = size - 1;
    t.buckets.resize(size);
    for (std::string_view w : words)
      t.buckets[reservedBucket(w, t.mask)].push_back(w);
    return t;
  }();
  if (s.empty())
    return false;
  for (std::string_view w : table.buckets[reservedBucket(s, table.mask)])
    if (w == s)
      return true;
  return false;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Beginnings of the names the model makes itself: state enumerators,
// SystemC's names and macros, the runtime's members, locals, functions and
// include guards, the handshake ports, the model classes, counters and
// compare helpers.
bool hasModelPrefix(std::string_view s) {
  for (std::string_view prefix :
       {"stg_", "sc_", "SC_", "_qrv_", "qrv_", "QRV_", "_auto_", "_cas_", "Vuro_Sim_", "trevalo_", "zvk_"})
    if (startsWith(s, prefix))
      return true;
  return false;
}

// Beginnings of names the model derives from others: the channels binding
// callee ports and the monitor's members and logs.
bool hasDerivedPrefix(std::string_view s) {
  for (std::string_view prefix : {"channel_", "dl_", "DOUT_", "mnt_"})
    if (startsWith(s, prefix))
      return true;
  return false;
}

// Prefix of every mapped name; a name that already begins with it is
// mapped too, so no mapped name can equal a name kept as it stands.
const char *const kMappedPrefix = "_qrv_id_";

// Names with "__", or "_" and a capital, are the implementation's and may
// be macros.
bool isImplementationName(std::string_view s) {
  if (s.empty() || isDigit(s.front()))
    return true;
  char previous = 0;
  for (const char c : s) {
    if (!isIdentifierChar(c) || (c == '_' && previous == '_'))
      return true;
    previous = c;
  }
  return s[0] == '_' && s.size() > 1 && s[1] >= 'A' && s[1] <= 'Z';
}

bool isSafeValueName(const std::string &s) {
  return !isImplementationName(s) && !hasModelPrefix(s) && !hasDerivedPrefix(s) && !isReservedWord(s);
}

// The name of the i-th return port is fixed: callers and benches bind it.
bool isReturnPortName(std::string_view s) {
  if (!startsWith(s, "ret_result"))
    return false;
  s.remove_prefix(10);
  return s.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

std::string formatIntConstant(const llvm::APInt &value, bool signedUpTo64) {
  const unsigned width = value.getBitWidth();
  if (width > 64) {
    // No C++ integer literal holds more than 64 bits: the big unsigned
    // built from the decimal text of all its bits has exactly the value,
    // and a signed temporary it is assigned to reads it back as signed.
    return "sc_dt::sc_biguint<" + std::to_string(width) + ">(\"" + llvm::toString(value, 10, false) + "\")";
  }
  std::string text = llvm::toString(value, 10, signedUpTo64);
  if (!signedUpTo64 && width > 32)
    text += "ULL";
  return text;
}

bool StgValueIdLess::operator()(const StgValue *a, const StgValue *b) const {
  if (a == b)
    return false;
  if (!a || !b)
    return !a;
  if (a->getId() != b->getId())
    return a->getId() < b->getId();
  return std::make_tuple(a->getKind(), a) < std::make_tuple(b->getKind(), b);
}

bool FsmdNameLess::operator()(const Fsmd *a, const Fsmd *b) const {
  if (a == b)
    return false;
  if (!a || !b)
    return !a;
  const int c = a->getName().compare(b->getName());
  if (c != 0)
    return c < 0;
  return a < b;
}

std::string &formatString(std::string &s, bool stripScope) {
  if (s.empty())
    return s;
  if (isDigit(s.front()))
    s += '_';
  if (stripScope) {
    const std::size_t pos = s.find("::");
    if (pos != std::string::npos)
      s.erase(0, pos + 2);
  }
  return replaceNonIdentifierChars(s);
}

std::string &replaceNonIdentifierChars(std::string &s) {
  for (char &c : s)
    if (!isIdentifierChar(c))
      c = '_';
  return s;
}

std::string formatIdentifier(std::string name) {
  formatString(name, true);
  if (name.empty() || isDigit(name.front()))
    name.insert(name.begin(), '_');
  return name;
}

std::string formatValueName(const std::string &name) {
  // An unnamed value (a result nobody reads) has no name to map.
  if (name.empty() || isSafeValueName(name))
    return name;
  return mappedValueName(name);
}

std::string mappedValueName(const std::string &name) { return kMappedPrefix + escapeIdentifierBytes(name); }

std::string escapeIdentifierBytes(const std::string &text) {
  // Letters and digits stay; every other byte, '_' included, becomes '_'
  // and two hex digits, so that no two texts give one result, and none
  // holds "_" followed by anything but two hex digits.
  static const char *const hex = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() * 2);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (isIdentifierChar(ch) && ch != '_') {
      out += ch;
    } else {
      out += '_';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool isReservedName(const std::string &name) {
  if (name.empty() || isDigit(name.front()) || startsWith(name, "__") ||
      (name[0] == '_' && name.size() > 1 && name[1] >= 'A' && name[1] <= 'Z'))
    return true;
  for (const char c : name)
    if (!isIdentifierChar(c))
      return true;
  return hasModelPrefix(name) || isReservedWord(name);
}

std::string formatGlobalName(const std::string &name) {
  const std::string id = formatValueName(name);
  return isReturnPortName(id) ? mappedValueName(name) : id;
}

std::string escapeStringLiteral(const std::string &s) {
  std::string out;
  out.reserve(s.size());
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
    case '\\':
      out += "\\\\";
      break;
    case '"':
      out += "\\\"";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\t':
      out += "\\t";
      break;
    case '\r':
      out += "\\r";
      break;
    default:
      if (c < 0x20 || c >= 0x7f) {
        // Octal escapes take at most three digits, so a following
        // digit cannot extend them (a hex escape would swallow it).
        out += '\\';
        out += static_cast<char>('0' + ((c >> 6) & 7));
        out += static_cast<char>('0' + ((c >> 3) & 7));
        out += static_cast<char>('0' + (c & 7));
      } else {
        out += ch;
      }
    }
  }
  return out;
}

double realFromBits(const llvm::APInt &bits, int typeId) {
  if (typeId == ssdm::Type::FloatTyID) {
    const auto word = static_cast<std::uint32_t>(bits.getLoBits(32).getZExtValue());
    float f;
    std::memcpy(&f, &word, sizeof f);
    return f;
  }
  const std::uint64_t word = bits.getLoBits(64).getZExtValue();
  double d;
  std::memcpy(&d, &word, sizeof d);
  return d;
}

// Pointer and array types stand for the type they wrap.
const ssdm::Type *unwrapType(const ssdm::Type *t) {
  while (t && (t->getTypeID() == ssdm::Type::PointerTyID || t->getTypeID() == ssdm::Type::ArrayTyID) &&
         t->getElementType())
    t = t->getElementType();
  return t;
}

unsigned bitWidthOf(fsmd::StgValue *v) {
  const ssdm::SsdmObj *obj = v ? v->getSsdmObj() : nullptr;
  return obj ? obj->getBitWidth() : 0;
}

bool isArrayAllocation(const fsmd::StgValue *v) {
  const auto *op = llvm::dyn_cast<fsmd::Operation>(v);
  return op && op->getNode() && op->getNode()->isArrayAlloca();
}

std::string phiCopyName(std::string name) {
  const std::size_t bracket = name.find('[');
  if (bracket == std::string::npos)
    name += "_copy";
  else
    name.insert(bracket, "_copy");
  return name;
}

std::string GenerateName(std::string name) {
  static const std::string prefix = "Vuro_Sim_";
  return prefix + formatString(name, true);
}

std::string GenerateTypeString(const ssdm::Type *type) {
  type = unwrapType(type);
  if (!type)
    return "double  ";
  const std::string width = std::to_string(type->getBitWidth());
  switch (type->getTypeID()) {
  case ssdm::Type::IntegerTyID:
    return (type->getBitWidth() <= 64 ? "sc_uint<" : "sc_biguint<") + width + ">  ";
  case ssdm::Type::StructTyID:
    return "sc_lv<" + width + "> ";
  case ssdm::Type::FloatTyID:
    return "float  ";
  default:
    return "double  ";
  }
}

std::string GenerateTypeString(const ssdm::SsdmObj *obj, bool noPointer) {
  if (!obj)
    return GenerateTypeString(static_cast<const ssdm::Type *>(nullptr));
  std::string text = GenerateTypeString(obj->getType());
  if (!noPointer && obj->isPointerType())
    text += "* ";
  return text;
}

std::string GetInitializer(fsmd::StgValue *v) {
  const ssdm::SsdmObj *obj = v ? v->getSsdmObj() : nullptr;
  if (!obj || !obj->hasInitializer())
    return "";
  const ssdm::Type *type = obj->getType();
  // A pointer's initial value belongs to the variable it points at, of the
  // pointed-to type.
  if (!obj->isArrayType()) {
    const ssdm::Type *scalar = unwrapType(type);
    return initializerText(obj->getInitializer(), scalar ? scalar->getTypeID() : -1);
  }
  // The object's type of an array is its element type; unwrap should an
  // array type stand there instead.
  const ssdm::Type *element = type && type->getTypeID() == ssdm::Type::ArrayTyID ? unwrapType(type) : type;
  const int elementId = element ? element->getTypeID() : -1;
  std::string text = "{";
  bool first = true;
  for (const llvm::APInt &value : obj->getArrayInitializerValues()) {
    if (!first)
      text += ", ";
    first = false;
    text += initializerText(value, elementId);
  }
  return text + "}";
}

std::string getPrefix() {
  std::string name = "__auto_temp_" + std::to_string(tempCounter) + "_";
  ++tempCounter;
  return formatString(name, true);
}

std::string getStartSignalName() { return "_cas_start"; }
std::string getResetSignalName() { return "_cas_reset"; }
std::string getDoneSignalName() { return "_cas_done"; }
std::string getReadySignalName() { return "_cas_ready"; }
std::string getClkSignalName() { return "_cas_clk"; }

std::string GetControlSignalName(fsmd::Fsmd *f, std::string sig) {
  return formatIdentifier(functionName(f) + "_" + sig);
}

std::string getReturnPortName(fsmd::Fsmd *, int i) {
  std::string name = "ret_result";
  if (i != 0)
    name += std::to_string(i);
  return formatString(name, true);
}

std::string getReturnSignalName(fsmd::Fsmd *f, int i) {
  std::string name = functionName(f) + "_signal";
  if (i != 0)
    name += std::to_string(i);
  return formatIdentifier(name);
}

std::string getReturnTypeName(fsmd::Fsmd *f) { return GenerateTypeString(cdfgOf(f), true); }

llvm::raw_ostream &operator<<(llvm::raw_ostream &os, fsmd::OperationAttribute a) {
  return os << " depth: " << a.depth << " pipeIteration: " << a.pipeIteration;
}

bool hasReturnValue(fsmd::Fsmd *f) {
  ssdm::Cdfg *cdfg = cdfgOf(f);
  return cdfg && cdfg->hasValueReturn();
}

ssdm::Type *getReturnType(fsmd::Fsmd *f) {
  ssdm::Cdfg *cdfg = cdfgOf(f);
  return cdfg ? cdfg->getType() : nullptr;
}

bool isStructureRet(fsmd::Fsmd *f) {
  const ssdm::Type *t = getReturnType(f);
  return t && t->getTypeID() == ssdm::Type::StructTyID;
}

unsigned GetNumReturnValue(fsmd::Fsmd *f) {
  if (!hasReturnValue(f))
    return 0;
  if (!isStructureRet(f))
    return 1;
  return getReturnType(f)->getNumElements();
}

bool isPointerPort(ssdm::Port *port) {
  return port && port->isPointerType() && port->getIfType() != ssdm::Port::IfFifo;
}

bool isPointerPort(fsmd::StgPort *port) { return port && isPointerPort(port->getPort()); }

bool isInOutPointerPort(ssdm::Port *port) {
  return isPointerPort(port) && port->getDirection() == ssdm::Port::DirInOut;
}

bool isOutPointerPort(ssdm::Port *port) { return isPointerPort(port) && port->getDirection() == ssdm::Port::DirOut; }

bool isOutputOnlyPort(fsmd::StgPort *port) {
  return port && port->getPort() && port->getPort()->getDirection() == ssdm::Port::DirOut;
}

bool isMemoryPort(ssdm::Port *port) { return port && port->isArrayType(); }

bool isMemoryPort(fsmd::StgPort *port) { return port && isMemoryPort(port->getPort()); }

bool isMultiDriverOutputPtrPort(fsmd::StgPort *p, bool &hasStore, const PortBindingMap &binding) {
  if (!isPointerPort(p) || p->getPort()->getDirection() == ssdm::Port::DirIn)
    return false;
  unsigned count = 0;
  for (const fsmd::Dataflow *df : p->getOutDataflows()) {
    const fsmd::Operation *sink = df->getSinkOp();
    if (sink && sink->getOpcode() == ssdm::opc::Store)
      ++count;
  }
  hasStore = count > 0;
  bool found = false;
  for (const auto &[calleePort, value] : binding) {
    if (!calleePort || !calleePort->getPort() || calleePort->getPort()->getDirection() == ssdm::Port::DirIn ||
        value != p)
      continue;
    ++count;
    found = true;
  }
  return found && count >= 2;
}

bool isDfChannel(fsmd::StgValue *v) {
  if (!v || !v->getFsmd() || !v->getSsdmObj())
    return false;
  return v->getFsmd()->getDfChannel(v->getSsdmObj()) != nullptr;
}

bool isGlobal(fsmd::StgValue *v) {
  const ssdm::SsdmObj *obj = v ? v->getSsdmObj() : nullptr;
  const llvm::Value *value = obj ? obj->getLLVMValue() : nullptr;
  if (!value)
    return false;
  return llvm::isa<llvm::Function>(value) || llvm::isa<llvm::GlobalAlias>(value) ||
         llvm::isa<llvm::GlobalVariable>(value);
}

bool isDataOperation(fsmd::Operation *op) {
  const ssdm::Node *node = op ? op->getNode() : nullptr;
  if (!node || !node->getType() || node->getType()->isVoidTy())
    return false;
  return !node->isGetArrayAddress() && !ssdm::Node::isSsdmSpecIntrinsic(node->getOpcode());
}

bool isBlockingFifoRead(const ssdm::Node *node) {
  return node && ssdm::CdfgUtil::isFifoRead(node) && !ssdm::CdfgUtil::isFifoNbRead(node);
}

fsmd::Pipeline *getPipelineOfOp(fsmd::Operation *op) {
  if (!op || !op->getFsmd() || !op->getState())
    return nullptr;
  return op->getFsmd()->getPipeline(op->getState());
}

bool isInRealPipeline(fsmd::Operation *op) {
  const fsmd::Pipeline *p = getPipelineOfOp(op);
  return p && p->getII() < p->getNumStates();
}

} // namespace fsmd
