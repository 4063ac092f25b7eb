// Registrar of the runs commands.
#pragma once

#include <tcl.h>

// Holds no state: every method is static, and each nested class stands for one command whose two
// methods are defined in that command's own source file. Registering needs the interpreter, while
// unregistering goes by the command's name alone.
class HTCPiRunsInit {
public:
  static void init(Tcl_Interp *interp);
  static void uninit();

  class HTCPiReportEstimate {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiBuildSystem {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiCompileHost {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiCompileEmulation {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiPackageSystem {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiRunEmulation {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiRunSystem {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
};
