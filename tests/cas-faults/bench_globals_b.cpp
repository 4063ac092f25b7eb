// The second translation unit of the globals bench: it includes the same
// header, so the table it sees must be the first unit's.
#include "globals.cas.h"

#include <cstdint>

std::uint64_t tapFromOtherUnit(unsigned i) { return qrv_cas_sim::taps.read(i).to_uint64(); }
const void *tableAddressInOtherUnit() { return &qrv_cas_sim::taps; }
