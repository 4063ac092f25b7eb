// Operator package of the cycle-accurate SystemC models: the bit operations,
// the wide conversions and the math functions that generated statements
// call, in namespace qrv_rtl.
#ifndef VRNT_PKG_H
#define VRNT_PKG_H

#include "qrv/bitops.h"
#include "qrv/convert.h"

#include <cmath>

namespace qrv_rtl {
using std::sqrt;
}

#endif
