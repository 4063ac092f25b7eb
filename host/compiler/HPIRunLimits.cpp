/*
 * Reads the run limits from integer parameters, and reports dropped log output together with the
 * parameter that bounds it.
 */
#include "HPIRunLimits.h"

#include "ComMsgMgr.h"
#include "HPAParamMgr.h"

#include <algorithm>

namespace HPIRunLimits {

// Clamped before the cast: -5 gives 0, while casting it directly would give a limit of billions of
// seconds.
unsigned timeLimit(const std::string &param) { return static_cast<unsigned>(std::max(0, HPAParamMgr::getInt(param))); }

std::uint64_t maxLogBytes(const std::string &param) {
  return static_cast<std::uint64_t>(std::max(0, HPAParamMgr::getInt(param)));
}

void warnDropped(const HUTProcess::Result &result, const HUTProcess::Options &options, const std::string &what,
                 const std::string &param) {
  if (!result.droppedBytes)
    return;
  ComMsgMgr::sendMsg(
      __FILE__, __LINE__, "vexa", ComMsgMgr::Warning, "@60-1401@%s%s%s%s%s",
      {what, std::to_string(options.maxLogBytes), param, std::to_string(result.droppedBytes), options.logPath});
}

} // namespace HPIRunLimits
