// Package entry of kelq_pic_tasks: registers the eight command groups with
// the loading interpreter and, once per process, an exit handler that
// unregisters them again.
#include "bincontainer/HTCPiBinContainerInit.h"
#include "debug/HTCPiDebugInit.h"
#include "filemgmt/HTCPiFileMgmtInit.h"
#include "help/HTCPiHelpInit.h"
#include "platform/HTCPiPlatformInit.h"
#include "project/HTCPiProjectInit.h"
#include "property/HTCPiPropertyInit.h"
#include "runs/HTCPiRunsInit.h"

#include <tcl.h>

#include <exception>
#include <iostream>

namespace {

unsigned char exitHandlerRegistered = 0;

// Runs from Tcl's C frames at exit: a failing group is reported and the
// remaining groups still unregister.
template <class Fn> void uninitGroup(const char *group, Fn fn) {
  try {
    fn();
  } catch (const std::exception &e) {
    std::cerr << "kelq_pic_tasks: unregistering the " << group << " commands failed: " << e.what() << std::endl;
  } catch (...) {
    std::cerr << "kelq_pic_tasks: unregistering the " << group << " commands failed" << std::endl;
  }
}

void Kelq_pic_tasks_ExitHandler(ClientData) {
  uninitGroup("file management", [] { HTCPiFileMgmtInit::uninit(); });
  uninitGroup("debug", [] { HTCPiDebugInit::uninit(); });
  uninitGroup("binary container", [] { HTCPiBinContainerInit::uninit(); });
  uninitGroup("platform", [] { HTCPiPlatformInit::uninit(); });
  uninitGroup("runs", [] { HTCPiRunsInit::uninit(); });
  uninitGroup("project", [] { HTCPiProjectInit::uninit(); });
  uninitGroup("help", [] { HTCPiHelpInit::uninit(); });
  uninitGroup("property", [] { HTCPiPropertyInit::uninit(); });
}

} // namespace

extern "C" int Kelq_pic_tasks_Init(Tcl_Interp *interp) {
  try {
    if (!exitHandlerRegistered) {
      Tcl_CreateExitHandler(Kelq_pic_tasks_ExitHandler, nullptr);
      exitHandlerRegistered = 1;
    }
    HTCPiFileMgmtInit::init(interp);
    HTCPiDebugInit::init(interp);
    HTCPiBinContainerInit::init(interp);
    HTCPiPlatformInit::init(interp);
    HTCPiRunsInit::init(interp);
    HTCPiProjectInit::init(interp);
    HTCPiHelpInit::init(interp);
    HTCPiPropertyInit::init(interp);
  } catch (const std::exception &e) {
    Tcl_SetResult(interp, const_cast<char *>(e.what()), TCL_VOLATILE);
    return TCL_ERROR;
  } catch (...) {
    return TCL_ERROR;
  }
  return TCL_OK;
}
