/*
 * Sends the warning through ComMsgMgr; the message text supplies the dash before the option name.
 */
#include "HTCWarnings.h"

#include "ComMsgMgr.h"

namespace HTCWarnings {

void repeatedOptionWarning(const std::string &option) {
  ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Warning,
                     "@17-101@Option '-%s' is given more than once; its last value is used.", {option});
}

} // namespace HTCWarnings
