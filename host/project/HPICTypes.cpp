#include "HPICTypes.h"

namespace HPICTypes {

CompilerFlowType getCompilerFlowType(const std::string &word) {
  if (word == "cpu")
    return CFT_CpuEmulation;
  if (word == "hardware")
    return CFT_HardwareEmulation;
  if (word.empty() || word == "system")
    return CFT_System;
  return CFT_Unknown;
}

} // namespace HPICTypes
