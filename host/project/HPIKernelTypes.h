// Profiling kinds of a kernel.
#pragma once

#include <string>

namespace HPIKernelTypes {

enum ProfilerType : int { PT_None = 0, PT_Stream = 1, PT_Pipe = 2, PT_Memory = 3, PT_Unknown = 4 };

// "none", "stream", "pipe", "memory"; any other text gives PT_Unknown.
ProfilerType getProfilerType(const std::string &text);
// The text of a type; "unknown" for PT_Unknown or a value out of range.
std::string getProfilerTypeAsStr(ProfilerType type);

} // namespace HPIKernelTypes
