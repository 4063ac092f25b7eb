// Registrar of the file management commands.
#pragma once

#include <tcl.h>

// Declares the registration hooks of the file management commands: one nested class per command,
// each pairing an init on an interpreter with an uninit.
class HTCPiFileMgmtInit {
public:
  static void init(Tcl_Interp *interp);
  static void uninit();

  class HTCPiAddFiles {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiGetFiles {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
  class HTCPiGetFileSets {
  public:
    static void init(Tcl_Interp *interp);
    static void uninit();
  };
};
