/*
 * Turns a flow word into its enum value by comparing a lower-case copy, so "CPU" and "cpu" both
 * give CFT_CpuEmulation.
 */
#include "HPICTypes.h"

#include <algorithm>
#include <cctype>

namespace HPICTypes {

CompilerFlowType getCompilerFlowType(const std::string &word) {
  std::string lower = word;
  // Taking unsigned char keeps tolower within its defined range.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "cpu")
    return CFT_CpuEmulation;
  if (lower == "hardware")
    return CFT_HardwareEmulation;
  if (lower.empty() || lower == "system")
    return CFT_System;
  return CFT_Unknown;
}

} // namespace HPICTypes
