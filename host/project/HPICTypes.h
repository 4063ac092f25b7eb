// The tool's compiler flow kinds.
#pragma once

#include <string>

namespace HPICTypes {

enum CompilerFlowType : int { CFT_CpuEmulation = 0, CFT_HardwareEmulation = 1, CFT_System = 2, CFT_Unknown = 3 };

// "cpu", "hardware" and "system" in any case (also "" for the system
// flow), as users type the -mode words in any case too; any other
// word gives CFT_Unknown.
CompilerFlowType getCompilerFlowType(const std::string &word);

} // namespace HPICTypes
