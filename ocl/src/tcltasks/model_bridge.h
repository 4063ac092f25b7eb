// What differs between the model types that Tcl sees. Each model type T
// (a pointer into the project model) specialises model_bridge<T> with:
//   static std::string display_text(T object);   // how Tcl shows it
//   static T from_name(const std::string &text); // a Tcl value the cache
//       does not hold: the object it names, null, or HTCErrors::not_implemented
//       where a name is not accepted
//   static constexpr bool solution_bound;        // lives in the open solution
//   static constexpr const char *noun;           // for error texts
#pragma once

#include "native_cache.h"

#include <cstdint>

namespace brx {
namespace tcltasks {
namespace detail {

template <class T> struct model_bridge;

// Identifies the open solution. A cache entry made under another solution
// stands for an object that is gone or no longer open, and is refused.
inline std::uint64_t model_epoch() { return native_cache_base::epoch(); }

} // namespace detail
} // namespace tcltasks
} // namespace brx
