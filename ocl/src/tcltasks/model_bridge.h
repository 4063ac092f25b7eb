// What differs between the model types that Tcl sees. Each model type T
// (a pointer into the project model) specialises model_bridge<T> with:
//   static std::string display_text(T object);   // how Tcl shows it
//   static T from_name(const std::string &text); // a Tcl value the cache does
//       not hold: the object it names, or null; HTCErrors::not_implemented
//       where names are not accepted
//   static std::uint64_t epoch();                // which solution is open
//   static bool in_open_solution(T object);      // the object may be used
//   static std::shared_ptr<const void> hold();   // keeps the open solution
//       in memory while the result lives (empty where nothing needs it)
//   static constexpr const char *noun;           // for error texts
// A cache entry made under another epoch, or an object outside the open
// solution, is refused: it belongs to a solution that is no longer open.
// What keeps model pointers past the command that got them (collections,
// the holders of tclany) takes a hold on the solution they came from, so a
// replaced solution stays in memory exactly as long as they need it.
#pragma once

#include <memory>

namespace brx {
namespace tcltasks {
namespace detail {

template <class T> struct model_bridge;

} // namespace detail
} // namespace tcltasks
} // namespace brx
