/*
 * Calls the init or uninit of each runs command in turn, so a new command needs a line in both
 * methods. An exception from one init leaves the commands after it unregistered.
 */
#include "HTCPiRunsInit.h"

// Commands register in this order and unregister in the same order.
void HTCPiRunsInit::init(Tcl_Interp *interp) {
  HTCPiReportEstimate::init(interp);
  HTCPiBuildSystem::init(interp);
  HTCPiCompileHost::init(interp);
  HTCPiCompileEmulation::init(interp);
  HTCPiPackageSystem::init(interp);
  HTCPiRunEmulation::init(interp);
  HTCPiRunSystem::init(interp);
}

void HTCPiRunsInit::uninit() {
  HTCPiReportEstimate::uninit();
  HTCPiBuildSystem::uninit();
  HTCPiCompileHost::uninit();
  HTCPiCompileEmulation::uninit();
  HTCPiPackageSystem::uninit();
  HTCPiRunEmulation::uninit();
  HTCPiRunSystem::uninit();
}
