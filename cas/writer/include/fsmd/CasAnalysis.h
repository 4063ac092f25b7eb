// Classification of functions and ports that the printers ask: pipelined,
// zero-latency and combinational functions, global or static ports.
#pragma once

#include "fsmd/CasExport.h"

namespace ssdm {
class Cdfg;
class Port;
} // namespace ssdm

namespace tamsl {
class CdfgModel;
}

namespace fsmd {

class Dataflow;
class Fsmd;
class StgPort;

// The synthesis manager's model of a function body, made on first use.
tamsl::CdfgModel *cdfgModelOf(ssdm::Cdfg *cdfg);
FSMD_EXPORT bool isPipelinedCdfg(ssdm::Cdfg *cdfg);
FSMD_EXPORT bool isPipelinedFunction(fsmd::Fsmd *f);
FSMD_EXPORT bool isZeroLatencyNonTopPipelinedCdfg(ssdm::Cdfg *cdfg);
FSMD_EXPORT bool isCombinationalOrZeroLat(ssdm::Cdfg *cdfg);
// Every port of the function is output-only (or it has none).
bool hasOnlyOutputPorts(fsmd::Fsmd *f);
// A combinational function that calls a combinational callee with no
// input to run it, directly or through further combinational callees:
// its model takes a virtual clock to hand on, as one whose ports are all
// outputs does for itself.
bool passesOnVirtualClock(fsmd::Fsmd *f);
FSMD_EXPORT bool isGlobalOrStaticPort(ssdm::Port *port);
FSMD_EXPORT bool isGlobalOrStaticPort(fsmd::StgPort *port);

} // namespace fsmd

template <typename T> bool isConstant(T value);

// The dataflow's IR edge has a constant source.
template <> FSMD_EXPORT bool isConstant<fsmd::Dataflow *>(fsmd::Dataflow *df);
