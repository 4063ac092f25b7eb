// The headers a generated model includes, and those its statements use;
// preprocessed alone, it lists the macros a model's names meet.
#include <systemc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <vector>

#include "VRNT_pkg.h"
#include "qrv.h"
