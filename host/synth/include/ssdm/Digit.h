#pragma once

#include <cstdint>
#include <string>

namespace ssdm {

// Decimal texts of numbers.
class Digit {
public:
  static std::string itos(std::int64_t value);
  // Shortest text that reads back as the same double ("0.5", "1", "-2.25").
  static std::string dtos(double value);
};

} // namespace ssdm
