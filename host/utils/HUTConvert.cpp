/*
 * Turns a setting's text into a boolean by matching fixed words first and trying an integer
 * second, and throws when neither fits.
 */
#include "HUTConvert.h"

#include "HEXError.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/trim.hpp>

#include <cerrno>
#include <cstdlib>

bool HUTConvert::toBool(const std::string &text) {
  const std::string word = boost::algorithm::to_lower_copy(boost::algorithm::trim_copy(text));
  if (word == "1" || word == "true" || word == "yes" || word == "on")
    return true;
  if (word == "0" || word == "false" || word == "no" || word == "off")
    return false;
  if (!word.empty()) {
    char *end = nullptr;
    errno = 0;
    // Base 0 takes hex and octal too: "0x10" is true, "00" is false, and "12abc" stops at 'a' and
    // is refused.
    const long long value = std::strtoll(word.c_str(), &end, 0);
    if (errno == 0 && end && *end == '\0')
      return value != 0;
  }
  // Read as false, a mistyped word would quietly switch a setting off.
  throw HEXError("'" + text + "' is not a boolean value.");
}
