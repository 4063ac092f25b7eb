/*
 * Passes one init or uninit call on to nine nested registrars, one for each debug command. The two
 * lists must name the same registrars: one missing from uninit would leave its command's factory
 * registered.
 */
#include "HTCPiDebugInit.h"

// Commands register in this order and unregister in the same order.
void HTCPiDebugInit::init(Tcl_Interp *interp) {
  HTCPiBuildIP::init(interp);
  HTCPiGenerateKernelInfo::init(interp);
  HTCPiGenerateVorbexXml::init(interp);
  HTCPiGetDSAs::init(interp);
  HTCPiSaveProject::init(interp);
  HTCPiKPQContainer::init(interp);
  HTCPiGetRuns::init(interp);
  HTCPiResetRun::init(interp);
  HTCPiGetRunStatus::init(interp);
}

void HTCPiDebugInit::uninit() {
  HTCPiBuildIP::uninit();
  HTCPiGenerateKernelInfo::uninit();
  HTCPiGenerateVorbexXml::uninit();
  HTCPiGetDSAs::uninit();
  HTCPiSaveProject::uninit();
  HTCPiKPQContainer::uninit();
  HTCPiGetRuns::uninit();
  HTCPiResetRun::uninit();
  HTCPiGetRunStatus::uninit();
}
