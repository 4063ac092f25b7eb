// The limits the tool sets on the programs it runs for the flows (the host
// compile and the host program): a time limit and a bound on each log,
// both read from parameters, and the warning for output dropped beyond the
// bound.
#pragma once

#include "HUTProcess.h"

#include <string>

namespace HPIRunLimits {

// Seconds; 0 (also for a negative value) for no limit.
unsigned timeLimit(const std::string &param);
// Bytes; 0 (also for a negative value) for no bound.
std::uint64_t maxLogBytes(const std::string &param);
// Warns when the run dropped output beyond the bound that param sets.
void warnDropped(const HUTProcess::Result &result, const HUTProcess::Options &options, const std::string &what,
                 const std::string &param);

} // namespace HPIRunLimits
