#pragma once

namespace ssdm {
class Cdfg;
class Port;
} // namespace ssdm

namespace synutil {

class SynUtil {
public:
  // The function has no clocked state: its outputs follow its inputs.
  static bool isCombinational(const ssdm::Cdfg *cdfg);
  // The function has no control of its own (no handshake is needed).
  static bool isDatapathOnly(const ssdm::Cdfg *cdfg);
  // The port is left out of the C signature (such as a port the compiler added).
  static bool isHiddenPort(const ssdm::Port *port);
};

} // namespace synutil
