// The tool shell's property commands: get_property, set_property,
// reset_property, list_property, undo and redo.
#pragma once

#include <tcl.h>

namespace HCPPropertyCommands {

void install(Tcl_Interp *interp);

} // namespace HCPPropertyCommands
