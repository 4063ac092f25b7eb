#pragma once

#include <string>
#include <vector>

namespace synth {
namespace detail {
struct Build;
}
} // namespace synth

namespace ssdm {

class Node;

// A basic block of a function graph: its nodes in order, the last being its
// terminator.
class BasicBlock {
public:
  BasicBlock(const BasicBlock &) = delete;
  BasicBlock &operator=(const BasicBlock &) = delete;

  const std::string &getName() const { return mName; }
  unsigned getIndex() const { return mIndex; }
  const std::vector<Node *> &getNodes() const { return mNodes; }
  // Null while the block has no terminator node.
  Node *getTerminator() const { return mTerminator; }

private:
  friend struct synth::detail::Build;
  BasicBlock() = default;

  std::string mName;
  unsigned mIndex = 0;
  std::vector<Node *> mNodes;
  Node *mTerminator = nullptr;
};

// A loop of the function graph, as a dataflow pipeline refers to it.
class Loop {
public:
  Loop() = default;
  Loop(const Loop &) = delete;
  Loop &operator=(const Loop &) = delete;
  virtual ~Loop();
  // The basic block whose terminator closes the loop.
  virtual BasicBlock *getBasicBlock() const = 0;
};

} // namespace ssdm
