#include "HTCPiProjectInit.h"

// Commands register in this order and unregister in the same order.
void HTCPiProjectInit::init(Tcl_Interp *interp) {
  HTCPiCreateSolution::init(interp);
  HTCPiCurrentSolution::init(interp);
  HTCPiOpenSolution::init(interp);
}

void HTCPiProjectInit::uninit() {
  HTCPiCreateSolution::uninit();
  HTCPiCurrentSolution::uninit();
  HTCPiOpenSolution::uninit();
}
