#pragma once

#include <stdexcept>
#include <string>

namespace synth {

// A design that cannot be built: the text names the place ("functions[0]
// ops[2] operands[1]: no value named 'x'").
class DesignError : public std::runtime_error {
public:
  DesignError(const std::string &where, const std::string &problem)
      : std::runtime_error(where.empty() ? problem : where + ": " + problem), mWhere(where), mProblem(problem) {}
  const std::string &where() const { return mWhere; }
  const std::string &problem() const { return mProblem; }

private:
  std::string mWhere;
  std::string mProblem;
};

} // namespace synth
