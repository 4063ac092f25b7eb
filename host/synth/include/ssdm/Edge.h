#pragma once

namespace synth {
namespace detail {
struct Build;
}
} // namespace synth

namespace ssdm {

class SsdmObj;
class Node;

// A use of an object by a node: operand getOperandIndex() of the sink reads
// the source. Control edges link a block's terminator to the phi nodes it
// selects; they are no operand.
class Edge {
public:
  Edge(const Edge &) = delete;
  Edge &operator=(const Edge &) = delete;

  SsdmObj *getSource() const { return mSource; }
  Node *getSink() const { return mSink; }
  unsigned getOperandIndex() const { return mOperandIndex; }
  // The edge closes a loop: it feeds a phi from a block that the phi's
  // block does not precede.
  bool isBackEdge() const { return mBackEdge; }
  bool isControl() const { return mControl; }

private:
  friend struct synth::detail::Build;
  Edge() = default;

  SsdmObj *mSource = nullptr;
  Node *mSink = nullptr;
  unsigned mOperandIndex = 0;
  bool mBackEdge = false;
  bool mControl = false;
};

} // namespace ssdm
