// The text of a value for Tcl: written through one stream per value type,
// in fixed notation with the tool's precision.
#pragma once

#include "HTCTclUtils.h"

#include <ios>
#include <sstream>
#include <string>

namespace brx {
namespace tcltasks {
namespace detail {

template <class T> std::string format_value(const T &value) {
  static std::ostringstream stream;
  stream.setf(std::ios::fixed, std::ios::floatfield);
  stream.precision(HTCTclUtils::tclGetPrecision(3));
  stream << value;
  std::string text = stream.str();
  stream.str(std::string());
  stream.clear();
  return text;
}

// A boolean is shown as a number, 1 or 0.
template <> inline std::string format_value<bool>(const bool &value) { return value ? "1" : "0"; }

} // namespace detail
} // namespace tcltasks
} // namespace brx
