// Conversions of setting texts.
#pragma once

#include <string>

namespace HUTConvert {

// true for "1", "true", "yes", "on", false for "0", "false", "no", "off"
// (any case, blanks around allowed), and an integer text as non-zero;
// HEXError for any other text.
bool toBool(const std::string &text);

} // namespace HUTConvert
