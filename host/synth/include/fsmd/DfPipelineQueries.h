#pragma once

namespace ssdm {
class Cdfg;
class Port;
} // namespace ssdm

namespace fsmd {

class StgPort;

// Dataflow-pipeline facts that the scheduler keeps on ports and functions.
bool isDfPipelinePort(const ssdm::Port *port);
bool isDfPipelinePort(const StgPort *port);
// Only zero and non-zero are told apart: non-zero for a port that the
// function writes (its producer side), zero for one it reads.
int getDfPipelinePortProp(const ssdm::Port *port);
int getDfPipelinePortProp(const StgPort *port);
bool isDfPipelineModule(const ssdm::Cdfg *cdfg);

} // namespace fsmd
