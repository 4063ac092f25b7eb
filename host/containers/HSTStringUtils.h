// Small string helpers of the tool.
#pragma once

#include <boost/algorithm/string/predicate.hpp>

#include <string>

namespace HSTStringUtils {

// True when a and b are equal ignoring case (ASCII letters).
inline bool iequals(const std::string &a, const std::string &b) { return boost::algorithm::iequals(a, b); }

} // namespace HSTStringUtils
