#include "HTCPiHelpInit.h"

// Commands register in this order and unregister in the same order.
void HTCPiHelpInit::init(Tcl_Interp *interp) { HTCPiHelp::init(interp); }

void HTCPiHelpInit::uninit() { HTCPiHelp::uninit(); }
