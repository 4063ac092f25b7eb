// Constructor and destructor of the module: channel and member initialisers,
// pointer variables, debug files, FIFO counters and monitor state, the
// bindings of the callee instances, constant arrays and the processes with
// their sensitivity.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

#include <llvm/ADT/StringExtras.h>

namespace fsmd {

namespace {

// An element of a constant table: a signed decimal, or for a float or double
// table the number its bits hold.
std::string elementText(const llvm::APInt &bits, int typeId) {
  // The type decides how the same bits read: 0x3F800000 in a float table is the number 1, in an
  // integer table 1065353216. An unknown type, given as -1, takes the integer path.
  if (typeId == ssdm::Type::FloatTyID || typeId == ssdm::Type::DoubleTyID)
    return formatDoubleLiteral(realFromBits(bits, typeId));
  return formatIntConstant(bits, true);
}

} // namespace

void CasWriter::dumpCTOR() {
  LineEmitter o = out();
  const std::string &c = mClassName;
  const std::string q = "\"";

  o.line("SC_HAS_PROCESS(", c, ");");
  o.begin() << c << "(sc_module_name name): sc_module(name)";
  // The base class initialiser always comes first, so each channel can bring its own leading comma
  // and an empty list needs no special case.
  for (const auto &[member, argument] : mChannels) {
    o.begin() << ", " << member << argument;
    o.end();
  }
  o.end();

  o.line("{");
  o.enter();
  for (const auto &[pointer, backing] : mPointerVars)
    o.line(pointer, " = (&", backing, ");");

  o.empty();
  o.line("{");
  o.enter();
  o.line("int _qrv_index = 0;");
  for (const auto &[channel, buffer] : mPointerChannels)
    o.line(channel, ".setBuf(", buffer, ");");
  o.leave();
  o.line("}");
  o.empty();

  if (hasDebugStream()) {
    o.line("DOUT.open(", q, escapeStringLiteral(c + "." + "dbg"), q, ");");
    o.empty();
  }

  if (!mTop && mMonitor) {
    for (const std::string &port : mOutFifoPorts)
      o.line("::qrv_cas_sim::", getFifoCounterName(c, port), " = 0;");
    o.indentOnly();
  } else if (mTop && mMonitor && mMonitorDeclared) {
    dumpMonitorCtorInit();
  }

  dumpCalleePortBindings();
  dumpCalleeControlBindings();

  if (mTop)
    dumpConstArrays();

  ssdm::Cdfg *cdfg = mFsmd->getCdfg();
  // In SystemC a sensitive statement applies to the process declared just before it, so each group
  // of these lines must directly follow its SC_THREAD or SC_METHOD. A clocked body runs as a
  // thread on the rising edge; a combinational or zero-latency one is a method run again when its
  // inputs change.
  if (!isCombinationalOrZeroLat(cdfg)) {
    o.line("SC_THREAD(mainThread);");
    o.line("sensitive << ", getClkSignalName(), ".pos();");
  } else {
    o.line("SC_METHOD(mainThread);");
    for (fsmd::StgPort *port : mFsmd->getPorts())
      if (!isOutputOnlyPort(port))
        o.line("sensitive << ", getStgValueName(port, false), ";");
    // With no port to read, the port loop above adds no trigger, so the virtual clock supplies
    // one. The flag comes from analyze(), which must have run before.
    if (mAllPortsOutputOnly) {
      o.line("sensitive << ", "qrv_virtual_clock;");
      DesignInfo::addOutputOnlyCombFsmd(mFsmd);
    }
    // Results of callees are inputs of this method as well: a callee returning two values adds two
    // lines, one returning none adds nothing.
    for (fsmd::Fsmd *callee : mCallees)
      for (unsigned i = 0; i < GetNumReturnValue(callee); ++i)
        o.line("sensitive << ", returnSignal(callee, static_cast<int>(i)), ";");
  }

  if (isPipelinedFunction(mFsmd) && !isZeroLatencyNonTopPipelinedCdfg(cdfg)) {
    o.line("SC_METHOD(startMonitor);");
    o.line("sensitive << ", getStartSignalName(), ";");
    o.line("_qrv_idle_cnt = 0;");
  }

  if (mTop && mMonitor && mMonitorDeclared)
    dumpMonitorCtorProcesses();

  o.leave();
  o.line("}");
}

void CasWriter::dumpMonitorCtorInit() {
  LineEmitter o = out();
  const std::string q = "\"";
  o.line("mLatCnter = 0;");
  o.empty();
  o.line("// fifo channel usage file ");
  for (const auto &fifo : mMonitoredFifos)
    o.line("DOUT_", fifo.second, ".open(", q, escapeStringLiteral(fifo.second + "." + "dbg"), q, ");");
  o.empty();
  o.line("// fifo channel deadlock flag ");
  for (const auto &fifo : mMonitoredFifos)
    o.line("dl_", fifo.second, " = 1;");
  o.empty();
  o.line("// fifo write counter initialization ");
  for (const std::string &counter : mCounterNames)
    o.line(mirrorName(counter), " = 0;");
  o.empty();
}

void CasWriter::dumpMonitorCtorProcesses() {
  LineEmitter o = out();
  // The clock line is repeated because each of the two processes needs its own sensitivity.
  o.line("SC_THREAD(monitor);");
  o.line("sensitive << ", getClkSignalName(), ".pos();");
  o.line("SC_METHOD(proc_cnter);");
  o.line("sensitive << ", getClkSignalName(), ".pos();");
}

void CasWriter::dumpDTOR() {
  LineEmitter o = out();
  o.line("~", mClassName, "(){\n");
  o.enter();
  if (hasDebugStream())
    o.line("DOUT.close(); \n");
  // The condition is the one under which the constructor opens these files, so both must change
  // together.
  if (mTop && mMonitor && mMonitorDeclared)
    for (const auto &fifo : mMonitoredFifos)
      o.line("DOUT_", fifo.second, ".close();");
  o.leave();
  o.line("}\n");
}

void CasWriter::dumpConstArrays() {
  LineEmitter o = out();
  for (const auto &[name, values] : mConstArrays) {
    const auto type = mConstArrayTypes.find(name);
    // A table without a recorded type gets -1, which elementText prints as signed decimals. The
    // values 5 and -1 of a table t become t.write(0, 5) and t.write(1, -1).
    const int typeId = type == mConstArrayTypes.end() ? -1 : type->second;
    for (std::size_t i = 0; i < values.size(); ++i)
      o.line(name, ".write(", i, ", ", elementText(values[i], typeId), ");");
  }
}

} // namespace fsmd
