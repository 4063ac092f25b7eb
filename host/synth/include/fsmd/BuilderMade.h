#pragma once

namespace synth {
namespace detail {
struct Build;
}
} // namespace synth

namespace fsmd {

class State;

// The base of model objects that only the design builder makes and that
// are never copied. A derived class keeps its own default constructor
// private and names synth::detail::Build its friend.
class BuilderMade {
public:
  BuilderMade(const BuilderMade &) = delete;
  BuilderMade &operator=(const BuilderMade &) = delete;

protected:
  BuilderMade() = default;
  ~BuilderMade() = default;
};

} // namespace fsmd
