/*
 * Maps opcodes to their printed names and back, and sorts them into classes. One table holds the
 * names and the reverse map is derived from it, so a new name has to be added in one place only.
 * The class tests do not consult the table: they compare numbers, partly as ranges, and so depend
 * on how the opcodes are numbered.
 */
#include "ssdm/Opcodes.h"

#include <map>
#include <utility>

namespace ssdm {

namespace {

// Built on first use, which keeps it usable from other static initialisers regardless of their
// order.
const std::map<unsigned, std::string> &nameTable() {
  static const std::map<unsigned, std::string> table = {
      {opc::Ret, "ret"},
      {opc::Br, "br"},
      {opc::Switch, "switch"},
      {opc::IndirectBr, "indirectbr"},
      {opc::Invoke, "invoke"},
      {opc::Resume, "resume"},
      {opc::Unreachable, "unreachable"},
      {opc::Add, "add"},
      {opc::FAdd, "fadd"},
      {opc::Sub, "sub"},
      {opc::FSub, "fsub"},
      {opc::Mul, "mul"},
      {opc::FMul, "fmul"},
      {opc::UDiv, "udiv"},
      {opc::SDiv, "sdiv"},
      {opc::FDiv, "fdiv"},
      {opc::URem, "urem"},
      {opc::SRem, "srem"},
      {opc::FRem, "frem"},
      {opc::Shl, "shl"},
      {opc::LShr, "lshr"},
      {opc::AShr, "ashr"},
      {opc::And, "and"},
      {opc::Or, "or"},
      {opc::Xor, "xor"},
      {opc::Alloca, "alloca"},
      {opc::Load, "load"},
      {opc::Store, "store"},
      {opc::GetElementPtr, "getelementptr"},
      {opc::Fence, "fence"},
      {opc::AtomicCmpXchg, "cmpxchg"},
      {opc::AtomicRMW, "atomicrmw"},
      {opc::Trunc, "trunc"},
      {opc::ZExt, "zext"},
      {opc::SExt, "sext"},
      {opc::FPToUI, "fptoui"},
      {opc::FPToSI, "fptosi"},
      {opc::UIToFP, "uitofp"},
      {opc::SIToFP, "sitofp"},
      {opc::FPTrunc, "fptrunc"},
      {opc::FPExt, "fpext"},
      {opc::PtrToInt, "ptrtoint"},
      {opc::IntToPtr, "inttoptr"},
      {opc::BitCast, "bitcast"},
      {opc::ICmp, "icmp"},
      {opc::FCmp, "fcmp"},
      {opc::PHI, "phi"},
      {opc::Call, "call"},
      {opc::Select, "select"},
      {opc::UserOp1, "userop1"},
      {opc::UserOp2, "userop2"},
      {opc::VAArg, "va_arg"},
      {opc::ExtractElement, "extractelement"},
      {opc::InsertElement, "insertelement"},
      {opc::ShuffleVector, "shufflevector"},
      {opc::ExtractValue, "extractvalue"},
      {opc::InsertValue, "insertvalue"},
      {opc::LandingPad, "landingpad"},
      {opc::Sqrt, "sqrt"},
      {opc::HFAdd, "hfadd"},
      {opc::HFSub, "hfsub"},
      {opc::HFMul, "hfmul"},
      {opc::HFDiv, "hfdiv"},
      {opc::HFRem, "hfrem"},
      {opc::HCmp, "hcmp"},
      {opc::HCast514, "hcast514"},
      {opc::HFPToSI, "hfptosi"},
      {opc::HCast516, "hcast516"},
      {opc::HSIToFP, "hsitofp"},
      {opc::Sqrt2, "sqrt2"},
      {opc::Ctlz, "ctlz"},
      {opc::Cttz, "cttz"},
      {opc::Ctpop, "ctpop"},
      {opc::BitSelect, "bitselect"},
      {opc::BitSet, "bitset"},
      {opc::PartSelect, "partselect"},
      {opc::PartSet, "partset"},
      {opc::Concat, "concat"},
      {opc::XorReduce, "xor_reduce"},
      {opc::XnorReduce, "xnor_reduce"},
      {opc::AndReduce, "and_reduce"},
      {opc::NandReduce, "nand_reduce"},
      {opc::OrReduce, "or_reduce"},
      {opc::NorReduce, "nor_reduce"},
      {opc::IfRead, "ifread"},
      {opc::IfWrite, "ifwrite"},
      {opc::IfNbRead, "ifnbread"},
      {opc::IfNbWrite, "ifnbwrite"},
      {opc::WaitUnimpl, "wait_unimplemented"},
      {opc::Wait, "wait"},
      {opc::WaitCond, "wait_until"},
      {opc::SpecFifoDepth, "spec_fifo_depth"},
  };
  return table;
}

} // namespace

std::string getOpcodeName(unsigned opcode) {
  const auto &table = nameTable();
  auto it = table.find(opcode);
  // An opcode without an entry gives an empty string rather than an error, so the table need not
  // be complete.
  return it == table.end() ? std::string() : it->second;
}

unsigned lookupOpcode(const std::string &name) {
  // Filled once, on the first call. Since emplace keeps an existing entry and the table is walked
  // in ascending order, the lower opcode would win if two ever shared a name.
  static const std::map<std::string, unsigned> byName = [] {
    std::map<std::string, unsigned> m;
    for (const auto &[code, text] : nameTable())
      m.emplace(text, code);
    return m;
  }();
  auto it = byName.find(name);
  // 0 means that the name is unknown.
  return it == byName.end() ? 0 : it->second;
}

// Plain calls, the listed functions and two opcode ranges qualify. Both ranges include their ends,
// so 1000 and 1211 qualify, while 999 would have to match one of the other tests.
bool hasCalleeOperand(unsigned opcode) {
  switch (opcode) {
  case opc::Call:
  case opc::Sqrt:
  case opc::Sqrt2:
  case opc::Ctlz:
  case opc::Cttz:
  case opc::Ctpop:
    return true;
  default:
    return (opcode >= 1000 && opcode <= 1211) || (opcode >= opc::SpecFirst && opcode <= opc::SpecLast);
  }
}

// Relies on the terminators being numbered as one block from Ret to Unreachable: an opcode placed
// between the two would count as a terminator as well.
bool isTerminatorOpcode(unsigned opcode) { return opcode >= opc::Ret && opcode <= opc::Unreachable; }

} // namespace ssdm
