// The one failure of the model writer: a design it cannot model.
#pragma once

#include "fsmd/CasExport.h"

#include <stdexcept>
#include <string>

namespace fsmd {

// Thrown by CasWriter::write when the function has a port on a bus
// interface, which the cycle-accurate model does not support. The message
// is "IfTypeBus has not been supported". The header stream then holds an
// incomplete model, which the caller must discard; the other two streams
// have received nothing from this writer.
class FSMD_EXPORT UnsupportedInterfaceError : public std::runtime_error {
public:
  UnsupportedInterfaceError(std::string port, int interfaceKind);

  // The port and its interface kind.
  const std::string &port() const { return mPort; }
  int interfaceKind() const { return mKind; }

private:
  std::string mPort;
  int mKind;
};

} // namespace fsmd
