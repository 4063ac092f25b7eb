// The property groups define nothing until the property framework exists.
#include "HCPPiPropertyInit.h"

void HCPPiPropertyInit::file::init() {}
void HCPPiPropertyInit::project::init() {}
void HCPPiPropertyInit::clbinary::init() {}
void HCPPiPropertyInit::compute_unit::init() {}
void HCPPiPropertyInit::kernel::init() {}
void HCPPiPropertyInit::run::init() {}
