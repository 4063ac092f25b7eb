// Model library of the cycle-accurate SystemC models: the channels and ports
// that generated models declare beyond SystemC's own (memories, ping-pong
// memories, pointer channels), in namespace qrv_rtl.
#ifndef QRV_H
#define QRV_H

#include "qrv/mem.h"
#include "qrv/pingpong.h"
#include "qrv/pointer_signal.h"

// Generated models open their own namespace qrv_cas_sim and pull in this one.
namespace qrv_rtl {}
namespace qrv_cas_sim {}

#endif
