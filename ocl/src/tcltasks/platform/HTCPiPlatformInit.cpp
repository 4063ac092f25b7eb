#include "HTCPiPlatformInit.h"

// Commands register in this order and unregister in the same order.
void HTCPiPlatformInit::init(Tcl_Interp *interp) { HTCPiAddDevice::init(interp); }

void HTCPiPlatformInit::uninit() { HTCPiAddDevice::uninit(); }
