// Tcl interface description of the top function, for test-bench
// generation: the function's kind, its C signature and the model's ports.
#include "fsmd/CasWriter.h"

#include "fsmd/DataModel.h"

#include <llvm/Support/Casting.h>

#include <tcl.h>

#include <ostream>
#include <vector>

namespace fsmd {

namespace {

// name as one element of a Tcl list. The description is sourced as a Tcl
// script, so a name that Tcl would split or substitute is quoted the way
// Tcl quotes list elements; a name that needs no quoting stays as it is.
std::string tclElement(const std::string &name) {
  // The scan returns an upper bound for the quoted length and sets the flags that the conversion
  // needs to quote the same way. The extra byte holds the terminating null, and the length
  // actually written cuts the result: "a b" becomes the five characters "{a b}".
  int flags = 0;
  const int size = Tcl_ScanCountedElement(name.data(), static_cast<int>(name.size()), &flags);
  std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
  const int length = Tcl_ConvertCountedElement(name.data(), static_cast<int>(name.size()), buffer.data(), flags);
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// An array counts as its element type, one level deep, and an object without a type counts as
// void.
int typeIdOf(const ssdm::SsdmObj *obj) {
  const ssdm::Type *type = obj->getType();
  if (!type)
    return ssdm::Type::VoidTyID;
  if (type->getTypeID() == ssdm::Type::ArrayTyID && type->getElementType())
    return type->getElementType()->getTypeID();
  return type->getTypeID();
}

} // namespace

std::string GetCType(ssdm::SsdmObj *obj, bool noSuffix, bool withName) {
  std::string text;
  switch (typeIdOf(obj)) {
  case ssdm::Type::FloatTyID:
    text = "float";
    break;
  case ssdm::Type::VoidTyID:
    text = "void";
    break;
  case ssdm::Type::DoubleTyID:
    text = "double";
    break;
  // Every remaining type is reported as an integer. Only a port can be unsigned here; any other
  // object, such as the function itself, gives "int".
  default: {
    const auto *port = llvm::dyn_cast<ssdm::Port>(obj);
    text = port && port->isUnsigned() ? "uint" : "int";
    break;
  }
  }
  // C puts an array's size after the name, so it is kept apart until the name is added: a float
  // array a of 8 gives "float a[8]". Without the name the size is dropped, whereas the pointer
  // star stays.
  std::string suffix;
  if (!noSuffix) {
    if (obj->isPointerType())
      text += "*";
    else if (obj->isArrayType())
      suffix = "[" + std::to_string(obj->getArraySize()) + "]";
  }
  if (withName)
    text += " " + obj->getName() + suffix;
  return text;
}

void CasWriter::dumpTbGen() {
  std::ostream &os = mTclDesc;
  ssdm::Cdfg *cdfg = mFsmd->getCdfg();
  tamsl::CdfgModel *model = cdfgModelOf(cdfg);
  const bool comb = isCombinationalOrZeroLat(cdfg);

  os << "set moduleName\t" << tclElement(mClassName) << "\n";
  os << "set isCombinational \t" << comb << "\n";
  os << "set isOneStateSeq \t" << (mFsmd->getStates().size() == 1 && !comb) << "\n";
  os << "set isDatapathOnly " << synutil::SynUtil::isDatapathOnly(cdfg) << "\n";
  os << "set isPipelined " << model->isPipelined() << "\n";
  // These two variables exist in the script only for a pipelined function, so a reader has to test
  // isPipelined first.
  if (model->isPipelined()) {
    os << "set pipeII " << model->getPerformanceInfo()->getInitInterval() << "\n";
    os << "set pipeLatency " << model->getPerformanceInfo()->getExactSchedLatency() << "\n";
  }
  os << "set C_modelName " << tclElement(cdfg->getName()) << "\n";
  os << "set C_modelType { " << GetCType(cdfg, true, false) << " " << cdfg->getBitWidth() << " }\n";

  os << "set C_modelArgList { \n";
  for (ssdm::Port *port : cdfg->getPorts()) {
    // Hidden ports are left out of the C arguments only; portList below is taken from mPortInfos,
    // so the two lists may differ in length.
    if (synutil::SynUtil::isHiddenPort(port))
      continue;
    const int direction = port->getDirection();
    std::string kind;
    // The FIFO test comes first because a FIFO port is a pointer too and would otherwise be listed
    // as a plain pointer. A scalar matches no branch and keeps an empty kind.
    if (port->isPointerType() && port->getIfType() == ssdm::Port::IfFifo) {
      kind = "{fifo " + std::to_string(direction) + "} ";
    } else if (port->isPointerType()) {
      kind = "{pointer " + std::to_string(direction) + "} ";
    } else if (port->isArrayType()) {
      const fsmd::StgValue *value = fsmd::Fsmd::getStgValue(port);
      const long long memPorts = value ? static_cast<long long>(value->getNumMemPorts()) : 1;
      // The count is made signed before 1 is taken off, so a count of 0 gives -1 instead of
      // wrapping round. An array of 16 with two memory ports gives "{array 16 { } 1 1 } ".
      kind = "{array " + std::to_string(port->getArraySize()) + " {" + " } " + std::to_string(memPorts - 1) + " " +
             "1" + " } ";
    }
    // Added to the kind rather than replacing it, so a global array carries both entries.
    if (port->isGlobalType())
      kind += "{global " + std::to_string(direction) + "} ";
    os << "\t{ " << tclElement(port->getName()) << " " << GetCType(port, true, false) << " " << port->getBitWidth()
       << " "
       << "regular"
       << " " << kind << " }\n";
  }
  os << "}\n";

  os << "# port declarations:\n";
  os << "set portNum\t" << mPortInfos.size() << "\n";
  os << "set portList { \n";
  // Only the name is quoted for Tcl; the other fields go out as they stand, so each must already
  // be a single Tcl word. mPortInfos has to be filled before this runs.
  for (const PortInfo &info : mPortInfos)
    os << "\t{" << tclElement(info.name) << " " << info.portClass << " " << info.dataType << " " << info.bitWidth << " "
       << info.interfaceType << " " << info.initValue << "}\n";
  os << "}\n";
}

} // namespace fsmd
