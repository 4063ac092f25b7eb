// Registrar of the debug commands.
#pragma once

#include <tcl.h>

// Gives the debug commands one entry point: the outer init and uninit call the function of the
// same name in each nested class. The nested classes have static functions only and hold no state,
// so none needs to be created. A new command needs a nested class here and a call in both outer
// functions.
class HTCPiDebugInit {
public:
  static void init(Tcl_Interp *interp);
  static void uninit();

  class HTCPiBuildIP {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiGenerateKernelInfo {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiGenerateVorbexXml {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiGetDSAs {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiSaveProject {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiKPQContainer {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiGetRuns {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiResetRun {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiGetRunStatus {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
};
