// Registrar of the object properties: defines them once per process.
#pragma once

#include <tcl.h>

class HTCPiPropertyInit {
public:
  static void init(Tcl_Interp *interp);
  static void uninit();
};
