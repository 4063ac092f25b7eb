#pragma once

#include "ssdm/SsdmObj.h"

#include <vector>

namespace ssdm {

class BasicBlock;
class Port;

// The graph of one function: its argument ports, blocks and nodes. Its type
// is the function's return type.
class Cdfg : public SsdmObj {
public:
  static bool classof(const SsdmObj *o) { return o->getObjKind() == ObjCdfg; }

  bool hasValueReturn() const;
  const std::vector<Port *> &getPorts() const { return mPorts; }
  const std::vector<BasicBlock *> &getBasicBlocks() const { return mBlocks; }
  const std::vector<Node *> &getNodes() const { return mNodes; }

  // Facts of the compiler's analyses, read through synutil::SynUtil and
  // fsmd::isDfPipelineModule.
  bool isCombinational() const { return mCombinational; }
  bool isDatapathOnly() const { return mDatapathOnly; }
  bool isDfPipelineModule() const { return mDfPipelineModule; }

private:
  friend struct synth::detail::Build;
  Cdfg(std::string name, Type *returnType) : SsdmObj(ObjCdfg, std::move(name), returnType) {}

  std::vector<Port *> mPorts;
  std::vector<BasicBlock *> mBlocks;
  std::vector<Node *> mNodes;
  bool mCombinational = false;
  bool mDatapathOnly = false;
  bool mDfPipelineModule = false;
};

} // namespace ssdm
