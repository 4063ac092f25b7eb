// Dataflow pipelines and ping-pong ports: the start clauses that hold a
// function in its idle state until its buffers are free or filled, the bank
// swaps at its return, and one case per dataflow pipeline.
#include "fsmd/CasWriter.h"
#include "fsmd/CasDfPipeline.h"

#include "LineEmitter.h"

#include "fsmd/DataModel.h"

namespace fsmd {

namespace {

bool isMemoryKind(fsmd::StgPort *port) {
  const int kind = port->getPort()->getIfType();
  return kind == 1 || kind == 2;
}

bool isFifoKind(fsmd::StgPort *port) { return port->getPort()->getIfType() == 3; }

fsmd::DataflowPipeline *dfPipelineOf(fsmd::Operation *op) {
  if (!op || !op->getState() || !op->getState()->getFsmd())
    return nullptr;
  return op->getState()->getFsmd()->getDfPipeline(op->getState());
}

} // namespace

bool isCallInDfLastState(fsmd::Operation *op) {
  fsmd::DataflowPipeline *dp = dfPipelineOf(op);
  if (!dp || dp->getStates().empty())
    return false;
  return op->getState() == dp->getStates().back();
}

bool isDfOnInfinitLoop(fsmd::DataflowPipeline *dp) {
  const ssdm::Loop *loop = dp ? dp->getLoop() : nullptr;
  ssdm::BasicBlock *block = loop ? loop->getBasicBlock() : nullptr;
  ssdm::Node *term = block ? block->getTerminator() : nullptr;
  return term && term->getNumBranches() == 1 && term->getBranch(0) == block;
}

bool isFirstStageOpInDfPipeline(fsmd::Operation *op) {
  fsmd::DataflowPipeline *dp = dfPipelineOf(op);
  if (!dp)
    return true;
  if (op->getOpcode() != ssdm::opc::Call)
    return true;
  if (op->getStep() == op->getSpan())
    return true;
  if (!isDfOnInfinitLoop(dp))
    return isCallInDfLastState(op);
  return false;
}

std::string CasWriter::getDfPortGuardCondition(fsmd::StgPort *port) {
  return getStgValueName(port, false) +
         (getDfPipelinePortProp(port) != 0 ? ".is_empty() == false" : ".is_ready() == false");
}

std::string CasWriter::getDfPipelineCondition() {
  std::string condition;
  for (fsmd::StgPort *port : mFsmd->getPorts())
    if (isDfPipelinePort(port) && !isFifoKind(port))
      condition += " || " + getDfPortGuardCondition(port);
  return condition;
}

std::string CasWriter::getDfPortPostProcessing(fsmd::StgPort *port) {
  if (!isMemoryKind(port))
    return "";
  return getStgValueName(port, false) +
         (getDfPipelinePortProp(port) != 0 ? ".flip_write_addr();" : ".flip_read_addr();");
}

void CasWriter::dumpDfPortsPostProcessing() {
  LineEmitter o = out();
  for (fsmd::StgPort *port : mFsmd->getPorts())
    if (isDfPipelinePort(port))
      o.line(getDfPortPostProcessing(port));
}

void CasWriter::dumpDfPipelines() {
  LineEmitter o = out();
  for (fsmd::DataflowPipeline *dp : mFsmd->getDfPipelines()) {
    o.line("//dataflow pipeline ", dp->getId());
    dumpDfPipeline(dp);
  }
}

void CasWriter::dumpDfPipeline(fsmd::DataflowPipeline *dp) {
  LineEmitter o = out();
  o.line("case ", dp->getStates().front()->getName(), ": {");
  o.enter();
  for (fsmd::State *s : dp->getStates()) {
    o.line("// dfpipeline ", s->getName());
    dumpStateOperations(s, isFirstStageOpInDfPipeline);
  }
  // Each case ends its own cycle: without the break a second dataflow
  // pipeline would run on in the same cycle.
  o.line("break;");
  o.leave();
  o.line("}");
}

} // namespace fsmd
