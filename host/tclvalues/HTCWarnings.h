// Warnings of the task framework, sent through the message manager.
#pragma once

#include <string>

namespace HTCWarnings {

// An option given more than once whose later value replaces the earlier.
void repeatedOptionWarning(const std::string &option);

} // namespace HTCWarnings
