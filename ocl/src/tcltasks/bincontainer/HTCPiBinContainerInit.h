// Registrar of the binary container commands.
#pragma once

#include <tcl.h>

// Only static functions and no state: the outer pair calls the nested pairs, and each nested pair
// is defined in its own command's source file, where the task, factory and option table can stay
// hidden in an unnamed namespace.
class HTCPiBinContainerInit {
public:
  static void init(Tcl_Interp *interp);
  static void uninit();

  class HTCPiAddComputeUnit {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiCreateClBinary {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiCreateKernel {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiGetClBinary {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiGetComputeUnits {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiGetKernels {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiMapConnect {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
};
