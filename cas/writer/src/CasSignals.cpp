// Internal signals and the channels that bind callee ports.
//
// Every callee port that a call connects to a value of the caller is bound
// either straight to a port of the caller or to a channel declared here;
// each callee's return values and handshake outputs get caller-side signals.
#include "fsmd/CasWriter.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

#include <llvm/Support/Casting.h>

#include <cstdint>

namespace fsmd {

namespace {

// Numbers the constant, signal, pointer and FIFO channels of every writer in
// the process, so SystemC object names never repeat within a model.
int channelCounter = 0;

// Depth of the FIFO channel that carries value v: the depth given by the
// first FIFO-depth directive among the users of the value's dataflow
// channel, else the depth the scheduler stored on the channel.
std::uint32_t fifoDepth(fsmd::Fsmd *caller, fsmd::StgValue *v) {
  const fsmd::DfChannel *channel = v->getSsdmObj() ? caller->getDfChannel(v->getSsdmObj()) : nullptr;
  // A FIFO binding always carries a dataflow channel; a design without one
  // still gets a channel that can hold a value rather than one of depth 0.
  if (!channel || !channel->getSsdmObj())
    return 1;
  for (const ssdm::Node *user : channel->getSsdmObj()->getUsers()) {
    if (!user || user->getOpcode() != ssdm::opc::SpecFifoDepth)
      continue;
    const ssdm::Edge *edge = user->getPred(5);
    if (!edge)
      continue;
    const auto *depth = llvm::dyn_cast_or_null<ssdm::Constant>(edge->getSource());
    if (depth)
      return static_cast<std::uint32_t>(depth->getIntValue().getZExtValue());
  }
  return static_cast<std::uint32_t>(channel->getDepth());
}

std::string quoted(const std::string &objectName) { return "\"" + escapeStringLiteral(objectName) + "\""; }

// The channel template of a value of the given type text. A signal takes a
// write only when the value compares unequal, and -0.0 equals 0.0: a real
// travels through a buffer, which takes every write, so its sign of zero
// arrives.
std::string signalTemplate(const std::string &dataType) {
  const std::size_t end = dataType.find_last_not_of(' ');
  const std::string bare = dataType.substr(0, end == std::string::npos ? 0 : end + 1);
  return bare == "float" || bare == "double" ? "sc_buffer<" : "sc_signal<";
}

} // namespace

std::string CasWriter::channelCandidate(fsmd::StgPort *port, fsmd::StgValue *value) {
  std::string name;
  if (value && value->getSsdmObj() && mFsmd->getDfChannel(value->getSsdmObj())) {
    name = "channel_df_" + getStgValueName(value, false);
  } else {
    fsmd::Fsmd *callee = port ? port->getFsmd() : nullptr;
    name = "channel_" + mFsmd->getName() + "_" + (callee ? callee->getName() : std::string()) + "_" +
           getStgValueName(port, false);
  }
  return formatString(name, true);
}

std::string CasWriter::getBindToChannelName(fsmd::StgPort *port, fsmd::StgValue *value, bool half) {
  if (value && value->isStgPort()) {
    std::string name = getStgValueName(value, half);
    return formatString(name, true);
  }
  // The channel assignNames gave the binding's owner: its dataflow value,
  // or else the callee port.
  const bool df = value && value->getSsdmObj() && mFsmd->getDfChannel(value->getSsdmObj());
  const auto it = mChannelNames.find(df ? value : static_cast<fsmd::StgValue *>(port));
  return it != mChannelNames.end() ? it->second : channelCandidate(port, value);
}

void CasWriter::dumpInternalSignals() {
  LineEmitter o = out();

  // Pass 1: the channels of the port bindings.
  for (const auto &[port, value] : mPortBinding) {
    if (!port || !value || value->isStgPort())
      continue;
    const ssdm::SsdmObj *portObj = port->getSsdmObj();
    const std::string dataType = GenerateTypeString(portObj, true);
    std::string type;
    std::string argument;
    bool pointerChannel = false;
    if (value->isStgConst()) {
      type = signalTemplate(dataType) + dataType + " >";
      argument = "(" + quoted("chnl" + std::to_string(channelCounter++)) + ")";
    } else if (isArrayAllocation(value)) {
      const std::string size = std::to_string(value->getSsdmObj()->getArraySize());
      const std::string elementType = GenerateTypeString(portObj, false);
      if (isDfPipelinePort(port)) {
        type = "sc_pingpong_mem<" + elementType + " >";
        argument = "(" + quoted("mem_channel") + "," + size + ")";
      } else {
        type = "sc_mem<" + elementType + " >";
        argument = "(" + quoted("mem_channel") + "," + size + ", " + getStgValueName(value, false) + ")";
      }
    } else if (port->getPort() && port->getPort()->getIfType() == ssdm::Port::IfFifo) {
      type = "sc_fifo<" + dataType + " >";
      const int number = channelCounter++;
      argument = "(" + quoted("chnl" + std::to_string(number)) + ", " + std::to_string(fifoDepth(mFsmd, value)) + ")";
    } else if (isPointerPort(port)) {
      type = "sc_pointer_signal<" + dataType + " >";
      argument = "(" + quoted("chnl" + std::to_string(channelCounter++)) + ")";
      pointerChannel = true;
    } else {
      type = signalTemplate(dataType) + dataType + " >";
      argument = "(" + quoted("chnl" + std::to_string(channelCounter++)) + ")";
    }

    const std::string name = getBindToChannelName(port, value, false);
    if (mChannels.count(name))
      continue;
    o.line(type, " ", name, ";");
    mChannels[name] = argument;
    if (!pointerChannel)
      continue;

    // The output half carries the number the next channel takes.
    const std::string outHalf = name + "_qrv_o";
    o.line(type, " ", outHalf, ";");
    mChannels[outHalf] = "(" + quoted("chnl" + std::to_string(channelCounter) + "_qrv_o") + ")";
    const ssdm::SsdmObj *valueObj = value->getSsdmObj();
    std::string buffer = getStgValueName(value, false);
    if (!valueObj || !valueObj->isPointerType())
      buffer = " &" + buffer;
    mPointerChannels[name] = buffer;
    mPointerChannels[outHalf] = buffer;
  }

  // Pass 2: return values and handshake outputs of each callee.
  for (fsmd::Fsmd *callee : mCallees) {
    if (hasReturnValue(callee)) {
      if (isStructureRet(callee)) {
        const ssdm::Type *type = getReturnType(callee);
        for (unsigned i = 0; i < type->getNumElements(); ++i) {
          const std::string field = GenerateTypeString(type->getElementType(i));
          o.line(signalTemplate(field), field, " >", returnSignal(callee, static_cast<int>(i)), ";");
        }
      } else {
        const std::string returned = getReturnTypeName(callee);
        o.line(signalTemplate(returned), returned, " >", returnSignal(callee, 0), ";");
      }
    }
    if (isPipelinedFunction(callee))
      o.line("sc_signal<sc_logic> ", controlSignal(callee, getReadySignalName()), ";");
    if (!isCombinationalOrZeroLat(callee->getCdfg())) {
      o.line("sc_signal<sc_logic> ", controlSignal(callee, getStartSignalName()), ";");
      o.line("sc_signal<sc_logic> ", controlSignal(callee, getDoneSignalName()), ";");
    }
  }
}

} // namespace fsmd
