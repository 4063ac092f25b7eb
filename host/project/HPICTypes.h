// The tool's compiler flow kinds.
#pragma once

#include <string>

namespace HPICTypes {

enum CompilerFlowType : int {
  CFT_CpuEmulation = 0,
  CFT_HardwareEmulation = 1,
  CFT_System = 2,
  CFT_Unknown = 3
};

// "cpu", "hardware" and "system" (also "" for the system flow); any other
// word gives CFT_Unknown.
CompilerFlowType getCompilerFlowType(const std::string &word);

} // namespace HPICTypes
