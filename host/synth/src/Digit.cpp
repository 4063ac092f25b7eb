/*
 * Turns numbers into text, spelling NaN and the infinities as the C macro names.
 */
#include "ssdm/Digit.h"

#include <charconv>
#include <cmath>

namespace ssdm {

std::string Digit::itos(std::int64_t value) { return std::to_string(value); }

std::string Digit::dtos(double value) {
  if (std::isnan(value))
    return "NAN";
  if (std::isinf(value))
    return value < 0 ? "-INFINITY" : "INFINITY";
  char buf[64];
  // Gives the shortest text that reads back as the same double, without a terminating zero, so
  // res.ptr marks the end.
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

} // namespace ssdm
