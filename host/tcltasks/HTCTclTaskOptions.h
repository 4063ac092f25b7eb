// The help record of one option in a command's option table.
#pragma once

#include <cstdint>
#include <string>

namespace HTCTclTaskOptions {

struct OptionDescription {
  OptionDescription(const char *helpText, std::int32_t flagBits = 0)
      : help(helpText ? helpText : ""), flags(flagBits) {}
  OptionDescription(const std::string &helpText, std::int32_t flagBits = 0) : help(helpText), flags(flagBits) {}
  std::string help;
  std::int32_t flags;
};

} // namespace HTCTclTaskOptions
