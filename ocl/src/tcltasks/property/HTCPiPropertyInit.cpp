#include "HTCPiPropertyInit.h"

#include "HCPPiPropertyInit.h"

namespace {
// Set before the groups run: a group that fails is not tried again by a
// later load.
unsigned char propertiesDefined = 0;
} // namespace

void HTCPiPropertyInit::init(Tcl_Interp *) {
  if (propertiesDefined)
    return;
  propertiesDefined = 1;
  HCPPiPropertyInit::file::init();
  HCPPiPropertyInit::project::init();
  HCPPiPropertyInit::clbinary::init();
  HCPPiPropertyInit::compute_unit::init();
  HCPPiPropertyInit::kernel::init();
  HCPPiPropertyInit::run::init();
}

// Property definitions stay for the life of the process.
void HTCPiPropertyInit::uninit() {}
