// Small string helpers of the tool.
#pragma once

#include <boost/algorithm/string/predicate.hpp>

#include <string>

namespace HSTStringUtils {

// True when a and b are equal ignoring case (ASCII letters).
inline bool iequals(const std::string &a, const std::string &b) { return boost::algorithm::iequals(a, b); }

// text with ASCII letters in lower case; other bytes as they are.
inline std::string toLower(std::string text) {
  for (char &c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

} // namespace HSTStringUtils
