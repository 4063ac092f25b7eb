/*
 * Converts profiling kinds to and from text through one table indexed by enum value, so the table
 * and the enum must keep the same order.
 */
#include "HPIKernelTypes.h"

namespace {
const char *const kNames[] = {"none", "stream", "pipe", "memory"};
}

namespace HPIKernelTypes {

ProfilerType getProfilerType(const std::string &text) {
  for (int i = 0; i < PT_Unknown; ++i)
    if (text == kNames[i])
      return static_cast<ProfilerType>(i);
  return PT_Unknown;
}

std::string getProfilerTypeAsStr(ProfilerType type) {
  if (type < PT_None || type >= PT_Unknown)
    return "unknown";
  return kNames[type];
}

} // namespace HPIKernelTypes
