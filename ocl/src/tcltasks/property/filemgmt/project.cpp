// Solution properties (not defined yet).
#include "../HCPPiPropertyInit.h"

void HCPPiPropertyInit::project::init() {}
