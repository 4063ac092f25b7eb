// The tool's message-carrying exception: base of every error the tool and
// its extensions throw.
#pragma once

#include <stdexcept>
#include <string>

class HEXError : public std::runtime_error {
public:
  explicit HEXError(const std::string &text) : std::runtime_error(text) {}
};
