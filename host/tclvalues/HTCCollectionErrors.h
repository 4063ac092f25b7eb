// Errors of collection operations.
#pragma once

#include "HTCErrors.h"

#include <cstddef>
#include <string>

namespace HTCErrors {

class append_typed_collection : public error {
public:
  append_typed_collection() : error("cannot append a collection of another element type") {}
  using error::error;
};

// An index at or past the end of a collection of that size.
inline index_out_of_range indexOutOfRange(std::size_t index) {
  return index_out_of_range("index " + std::to_string(index) + " is out of range");
}

} // namespace HTCErrors
