#include "HTCPiFileMgmtInit.h"

// Commands register in this order and unregister in the same order.
void HTCPiFileMgmtInit::init(Tcl_Interp *interp) {
  HTCPiAddFiles::init(interp);
  HTCPiGetFiles::init(interp);
  HTCPiGetFileSets::init(interp);
}

void HTCPiFileMgmtInit::uninit() {
  HTCPiAddFiles::uninit();
  HTCPiGetFiles::uninit();
  HTCPiGetFileSets::uninit();
}
