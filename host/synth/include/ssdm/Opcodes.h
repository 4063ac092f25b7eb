#pragma once

#include <string>

namespace ssdm {

// Node opcodes. 1 to 58 follow the LLVM 3.x instruction numbering; 503 and
// up are the compiler's own operations.
namespace opc {
enum : unsigned {
  Ret = 1,
  Br = 2,
  Switch = 3,
  IndirectBr = 4,
  Invoke = 5,
  Resume = 6,
  Unreachable = 7,
  Add = 8,
  FAdd = 9,
  Sub = 10,
  FSub = 11,
  Mul = 12,
  FMul = 13,
  UDiv = 14,
  SDiv = 15,
  FDiv = 16,
  URem = 17,
  SRem = 18,
  FRem = 19,
  Shl = 20,
  LShr = 21,
  AShr = 22,
  And = 23,
  Or = 24,
  Xor = 25,
  Alloca = 26,
  Load = 27,
  Store = 28,
  GetElementPtr = 29,
  Fence = 30,
  AtomicCmpXchg = 31,
  AtomicRMW = 32,
  Trunc = 33,
  ZExt = 34,
  SExt = 35,
  FPToUI = 36,
  FPToSI = 37,
  UIToFP = 38,
  SIToFP = 39,
  FPTrunc = 40,
  FPExt = 41,
  PtrToInt = 42,
  IntToPtr = 43,
  BitCast = 44,
  ICmp = 45,
  FCmp = 46,
  PHI = 47,
  Call = 48,
  Select = 49,
  UserOp1 = 50,
  UserOp2 = 51,
  VAArg = 52,
  ExtractElement = 53,
  InsertElement = 54,
  ShuffleVector = 55,
  ExtractValue = 56,
  InsertValue = 57,
  LandingPad = 58,

  Sqrt = 503,
  HFAdd = 508,
  HFSub = 509,
  HFMul = 510,
  HFDiv = 511,
  HFRem = 512,
  HCmp = 513,
  HCast514 = 514,
  HFPToSI = 515,
  HCast516 = 516,
  HSIToFP = 517,
  Sqrt2 = 518,
  Ctlz = 523,
  Cttz = 524,
  Ctpop = 525,

  BitSelect = 1000,
  BitSet = 1001,
  PartSelect = 1002,
  PartSet = 1003,
  Concat = 1004,
  XorReduce = 1005,
  XnorReduce = 1006,
  AndReduce = 1007,
  NandReduce = 1008,
  OrReduce = 1009,
  NorReduce = 1010,
  IfAccess1100 = 1100,
  IfAccess1103 = 1103,
  IfRead = 1150,
  IfWrite = 1151,
  IfNbRead = 1152,
  IfNbWrite = 1153,
  IfCall1154 = 1154,
  IfCall1158 = 1158,
  WaitUnimpl = 1200,
  Wait = 1201,
  WaitCond = 1202,

  SpecFirst = 2000,
  SpecFifoDepth = 2007,
  SpecLast = 2202,
};
} // namespace opc

// Lower-case name of an opcode ("add", "icmp", "ifread", ...); empty for a
// number that has none.
std::string getOpcodeName(unsigned opcode);
// The opcode of a name given by getOpcodeName; 0 when the name is unknown.
unsigned lookupOpcode(const std::string &name);

// Opcodes whose operand 0 is the called function or intrinsic, so that the
// data operands start at 1.
bool hasCalleeOperand(unsigned opcode);
bool isTerminatorOpcode(unsigned opcode);

} // namespace ssdm
