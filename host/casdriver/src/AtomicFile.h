#pragma once

#include <string>

namespace casdriver {

// Writes text to path whole or not at all: a temporary file in the same
// folder, flushed, then renamed over path. Throws std::runtime_error.
void writeFileAtomically(const std::string& path, const std::string& text);

} // namespace casdriver
