// Registrar of the platform commands.
#pragma once

#include <tcl.h>

class HTCPiPlatformInit {
public:
  static void init(Tcl_Interp *interp);
  static void uninit();

  class HTCPiAddDevice {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
};
