// How Tcl shows names of model objects.
#pragma once

#include <string>

namespace HTCTaskHelpers {

// The text by which Tcl shows an object of that name: the name itself, quoted
// only where Tcl would otherwise read it as more than one list element.
std::string exportPathForTcl(const std::string &name);
// The text in braces as one Tcl list element; where braces cannot hold it
// (unbalanced braces, a trailing backslash) Tcl's own quoting is used.
std::string brace(const std::string &text);

} // namespace HTCTaskHelpers
