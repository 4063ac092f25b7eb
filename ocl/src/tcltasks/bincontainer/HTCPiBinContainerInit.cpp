/*
 * Fans the start and stop of the binary container commands out to one nested registrar per
 * command, handing each init the same interpreter; a new command needs a line in both functions.
 */
#include "HTCPiBinContainerInit.h"

// Commands register in this order and unregister in the same order.
void HTCPiBinContainerInit::init(Tcl_Interp *interp) {
  HTCPiAddComputeUnit::init(interp);
  HTCPiCreateClBinary::init(interp);
  HTCPiCreateKernel::init(interp);
  HTCPiGetClBinary::init(interp);
  HTCPiGetComputeUnits::init(interp);
  HTCPiGetKernels::init(interp);
  HTCPiMapConnect::init(interp);
}

void HTCPiBinContainerInit::uninit() {
  HTCPiAddComputeUnit::uninit();
  HTCPiCreateClBinary::uninit();
  HTCPiCreateKernel::uninit();
  HTCPiGetClBinary::uninit();
  HTCPiGetComputeUnits::uninit();
  HTCPiGetKernels::uninit();
  HTCPiMapConnect::uninit();
}
