// Registrar of the help commands.
#pragma once

#include <tcl.h>

class HTCPiHelpInit {
public:
  static void init(Tcl_Interp *interp);
  static void uninit();

  class HTCPiHelp {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
};
