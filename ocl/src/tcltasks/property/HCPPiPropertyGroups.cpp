// Run properties are not defined yet.
#include "HCPPiPropertyInit.h"

void HCPPiPropertyInit::run::init() {}
