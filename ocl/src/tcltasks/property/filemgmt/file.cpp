// Source-file properties (not defined yet).
#include "../HCPPiPropertyInit.h"

void HCPPiPropertyInit::file::init() {}
