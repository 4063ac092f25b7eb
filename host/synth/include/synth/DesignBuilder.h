#pragma once

#include "synth/Design.h"
#include "synth/DesignError.h"
#include "synth/DesignSpec.h"

#include <memory>
#include <string>
#include <vector>

namespace synth {

class TypeTable;
namespace detail {
struct Build;
}

// Builds a Design from specs and derives what the scheduler would: per-state
// copies of multi-state operations, the node-to-operations index, dataflows
// with their use states, back edges, phi control operations, pipeline
// geometry and exits, latencies, the synthesis models, and ids. Refuses a
// malformed design with DesignError naming the place.
class DesignBuilder {
public:
  explicit DesignBuilder(std::string designName = "design");
  ~DesignBuilder();
  DesignBuilder(const DesignBuilder &) = delete;
  DesignBuilder &operator=(const DesignBuilder &) = delete;

  // Types for the specs; they belong to the design being built.
  TypeTable &types();

  void setOptions(const DesignOptions &options);
  void addGlobal(GlobalSpec spec);
  void addFunction(FunctionSpec spec);
  // The function specs added so far, in their order.
  const std::vector<FunctionSpec> &functions() const;
  // Absent: the last declared function that no other function calls.
  void setTop(std::string name);
  // The same, with the place of the top's name for messages.
  void setTop(std::string name, std::string where);

  // Builds the design; the builder is spent afterwards.
  std::unique_ptr<Design> build();

private:
  std::unique_ptr<detail::Build> mBuild;
};

} // namespace synth
