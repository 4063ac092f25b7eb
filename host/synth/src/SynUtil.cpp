/*
 * Forwards flag queries to graphs and ports, answering false for a null pointer instead of
 * dereferencing it.
 */
#include "synutil/SynUtil.h"

#include "ssdm/Cdfg.h"
#include "ssdm/SsdmObj.h"

namespace synutil {

bool SynUtil::isCombinational(const ssdm::Cdfg *cdfg) { return cdfg && cdfg->isCombinational(); }
bool SynUtil::isDatapathOnly(const ssdm::Cdfg *cdfg) { return cdfg && cdfg->isDatapathOnly(); }
bool SynUtil::isHiddenPort(const ssdm::Port *port) { return port && port->isHidden(); }

} // namespace synutil
