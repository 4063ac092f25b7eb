// Registrar of the project commands.
#pragma once

#include <tcl.h>

// Groups the project commands under one init and uninit pair, with a nested class per command that
// registers and unregisters just that command.
class HTCPiProjectInit {
public:
  static void init(Tcl_Interp *interp);
  static void uninit();

  class HTCPiCreateSolution {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiCurrentSolution {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiOpenSolution {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
};
