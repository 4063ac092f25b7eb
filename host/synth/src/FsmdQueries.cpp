/*
 * Null-tolerant wrappers around port and module flags: a null pointer gives false or 0, and the
 * StgPort forms fetch the underlying ssdm port and pass it to the other overload.
 */
#include "fsmd/DfPipelineQueries.h"

#include "fsmd/StgValue.h"
#include "ssdm/Cdfg.h"
#include "ssdm/SsdmObj.h"

namespace fsmd {

bool isDfPipelinePort(const ssdm::Port *port) { return port && port->isDfPipelinePort(); }
bool isDfPipelinePort(const StgPort *port) { return port && isDfPipelinePort(port->getPort()); }
int getDfPipelinePortProp(const ssdm::Port *port) { return port ? port->getDfPipelineProp() : 0; }
int getDfPipelinePortProp(const StgPort *port) { return port ? getDfPipelinePortProp(port->getPort()) : 0; }
bool isDfPipelineModule(const ssdm::Cdfg *cdfg) { return cdfg && cdfg->isDfPipelineModule(); }

} // namespace fsmd
