// Ports of the module: interface ports, return ports and the handshake, each
// recorded for the Tcl interface description.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/CasError.h"
#include "fsmd/DataModel.h"

#include <llvm/ADT/StringExtras.h>

namespace fsmd {

// The message is the same for every port; what tells two failures apart is the port name and
// interface kind kept in mPort and mKind.
UnsupportedInterfaceError::UnsupportedInterfaceError(std::string port, int interfaceKind)
    : std::runtime_error("IfTypeBus has not been supported"), mPort(std::move(port)), mKind(interfaceKind) {}

namespace {

// Prints in base 10 as a signed number, so an 8-bit pattern of 255 comes out as -1.
std::string decimal(const llvm::APInt &v) { return llvm::toString(v, 10, true); }

} // namespace

// Apart from the virtual clock, a declaration and its mPortInfos record are written in pairs with
// the same name and type, so a port added here needs both. When dumpPort throws, the records of
// the ports before it stay in mPortInfos.
void CasWriter::dumpPorts() {
  LineEmitter o = out();
  o.line("// ports");
  for (fsmd::StgPort *port : mFsmd->getPorts())
    dumpPort(port->getPort());

  if (hasReturnValue(mFsmd)) {
    ssdm::Type *type = getReturnType(mFsmd);
    if (isStructureRet(mFsmd)) {
      // A structure is returned through one port per field, the field's index choosing the name;
      // any other value uses index 0.
      for (unsigned i = 0; i < type->getNumElements(); ++i) {
        ssdm::Type *field = type->getElementType(i);
        const std::string t = GenerateTypeString(field);
        const std::string name = getReturnPortName(mFsmd, static_cast<int>(i));
        o.line("sc_out<", t, " >", name, ";");
        mPortInfos.push_back({name, "sc_out", t, field->getBitWidth(), "ret_result", ""});
      }
    } else {
      const std::string t = getReturnTypeName(mFsmd);
      const std::string name = getReturnPortName(mFsmd, 0);
      o.line("sc_out<", t, " >", name, ";");
      mPortInfos.push_back({name, "sc_out", t, type->getBitWidth(), "ret_result", ""});
    }
  }

  // The pipeline cases write this port through the same getReadySignalName(), so they depend on
  // its declaration here.
  if (isPipelinedFunction(mFsmd)) {
    o.line("sc_out<sc_logic> ", getReadySignalName(), ";");
    mPortInfos.push_back({getReadySignalName(), "sc_out", "sc_logic", 1, "ready", ""});
  }

  if (!isCombinationalOrZeroLat(mFsmd->getCdfg())) {
    // startMonitor() compares this port with SC_LOGIC_1, which is why it is sc_logic and not bool
    // like the clock.
    o.line("sc_in<sc_logic> ", getStartSignalName(), ";");
    mPortInfos.push_back({getStartSignalName(), "sc_in", "sc_logic", 1, "start", ""});
    o.line("sc_in<sc_logic> ", getResetSignalName(), ";");
    mPortInfos.push_back({getResetSignalName(), "sc_in", "sc_logic", 1, "reset", ""});
    o.line("sc_out<sc_logic> ", getDoneSignalName(), ";");
    mPortInfos.push_back({getDoneSignalName(), "sc_out", "sc_logic", 1, "done", ""});
    o.line("sc_in<bool> ", getClkSignalName(), ";");
    mPortInfos.push_back({getClkSignalName(), "sc_in", "bool", 1, "clock", ""});
  } else if (mTop || mAllPortsOutputOnly || passesOnVirtualClock(mFsmd)) {
    // Stands in where the branch above declared no clock. It gets no mPortInfos record, so readers
    // of that list do not see it.
    o.line("sc_in_clk qrv_virtual_clock;");
  }
  o.empty();
}

// The switch only chooses class, interface, name and initial value; the text and the record follow
// it. An unsupported kind therefore throws before anything of this port is emitted or recorded.
void CasWriter::dumpPort(ssdm::Port *port) {
  if (port->isConstArrayType() && mTop)
    return;

  const std::string t = GenerateTypeString(port, true);
  const fsmd::StgValue *value = fsmd::Fsmd::getStgValue(port);
  const std::string name = value ? valueIdentifier(value) : formatValueName(port->getName());
  const unsigned width = port->getBitWidth();
  // A scalar initializer of 5 becomes "{5}". Arrays are left empty here because the memory case
  // builds their list itself.
  const std::string scalarInit =
      port->hasInitializer() && !port->isArrayType() ? "{" + decimal(port->getInitializer()) + "}" : std::string();

  std::string declaration;
  std::string portClass;
  std::string interface;
  std::string init;
  std::string declaredName = name;
  bool splitPointer = false;

  switch (port->getIfType()) {
  case ssdm::Port::IfWire:
    interface = "wire";
    if (port->getDirection() == ssdm::Port::DirOut) {
      portClass = "sc_out";
    } else if (port->getDirection() == ssdm::Port::DirIn) {
      portClass = "sc_in";
      init = scalarInit;
    } else if (port->getDirection() == ssdm::Port::DirInOut && !isPointerPort(port)) {
      portClass = "sc_inout";
    } else if (port->getDirection() == ssdm::Port::DirInOut) {
      portClass = "sc_in";
      interface = "pointer";
      // An in-out pointer p is split in two: p_qrv_i here, with the initial value, and p_qrv_o at
      // the end of the method, without one.
      declaredName = name + "_qrv_i";
      init = scalarInit;
      splitPointer = true;
    }
    declaration = portClass.empty() ? std::string() : portClass + "<" + t + ">";
    break;
  case ssdm::Port::IfFifo:
    interface = "fifo";
    // Any direction but DirIn counts as output, here and for mOutFifoPorts below.
    portClass = port->getDirection() == ssdm::Port::DirIn ? "sc_fifo_in" : "sc_fifo_out";
    declaration = portClass + "<" + t + ">";
    if (port->getDirection() != ssdm::Port::DirIn)
      mOutFifoPorts.push_back(name);
    break;
  case ssdm::Port::IfMemory:
  case ssdm::Port::IfMemory2:
    // A ping-pong memory is recorded without initial contents, even if the port has an
    // initializer.
    if (mDataflow && isDfPipelinePort(port)) {
      portClass = "sc_pingpong_mem_inout";
      interface = "pingpong_memory";
    } else {
      portClass = "sc_mem_inout";
      interface = "memory";
      std::vector<llvm::APInt> elements;
      // Elements 1, 2 and -3 give "{1 2 -3 }", with a space after each one. If the elements cannot
      // be obtained, init stays empty.
      if (port->hasInitializer() && port->getArrayInitializer(elements)) {
        init = "{";
        for (const llvm::APInt &e : elements)
          init += decimal(e) + " ";
        init += "}";
      }
    }
    declaration = portClass + "<" + t + " >";
    break;
  default:
    // A bus interface cannot be modelled; the caller learns it from the
    // exception and keeps its process.
    throw UnsupportedInterfaceError(port->getName(), port->getIfType());
  }

  LineEmitter o = out();
  o.line(declaration, " ", declaredName, ";");
  mPortInfos.push_back({declaredName, portClass, t, width, interface, init});

  if (splitPointer || isInOutPointerPort(port)) {
    // The output half of an in-out pointer.
    const std::string outName = splitPointer ? name + "_qrv_o" : std::string();
    const std::string outClass = splitPointer ? "sc_out" : std::string();
    o.line(splitPointer ? "sc_out<" + t + ">" : std::string(), " ", outName, ";");
    mPortInfos.push_back({outName, outClass, t, width, "pointer", ""});
  }
}

} // namespace fsmd
