// kelq: the tool shell. Starts a Tcl interpreter, installs the host's own
// commands, loads kelq_pic_tasks and runs a script (with its arguments in
// argv) or an interactive prompt.
#include "HCPPropertyCommands.h"
#include "HPAParamMgr.h"

#include <tcl.h>

#include <cstdlib>
#include <exception>
#include <string>

#ifndef KELQ_PIC_TASKS_PATH
#error "KELQ_PIC_TASKS_PATH must name the built kelq_pic_tasks library"
#endif

namespace {

int fail(Tcl_Interp *interp, const std::string &text) {
  Tcl_SetObjResult(interp, Tcl_NewStringObj(text.c_str(), -1));
  return TCL_ERROR;
}

// set_param NAME VALUE
int setParamCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  if (objc != 3) {
    Tcl_WrongNumArgs(interp, 1, objv, "name value");
    return TCL_ERROR;
  }
  try {
    HPAParamMgr::set(Tcl_GetString(objv[1]), Tcl_GetString(objv[2]));
    Tcl_SetObjResult(interp, Tcl_NewStringObj(HPAParamMgr::get(Tcl_GetString(objv[1])).c_str(), -1));
    return TCL_OK;
  } catch (const std::exception &e) {
    return fail(interp, e.what());
  } catch (...) {
    return fail(interp, "set_param failed");
  }
}

// get_param NAME
int getParamCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  if (objc != 2) {
    Tcl_WrongNumArgs(interp, 1, objv, "name");
    return TCL_ERROR;
  }
  try {
    Tcl_SetObjResult(interp, Tcl_NewStringObj(HPAParamMgr::get(Tcl_GetString(objv[1])).c_str(), -1));
    return TCL_OK;
  } catch (const std::exception &e) {
    return fail(interp, e.what());
  } catch (...) {
    return fail(interp, "get_param failed");
  }
}

int appInit(Tcl_Interp *interp) {
  if (Tcl_Init(interp) != TCL_OK)
    return TCL_ERROR;
  Tcl_CreateObjCommand(interp, "set_param", setParamCmd, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "get_param", getParamCmd, nullptr, nullptr);
  HCPPropertyCommands::install(interp);
  // The library path is fixed at build time; KELQ_PIC_TASKS_LIB points the
  // shell at another build of it.
  const char *override = std::getenv("KELQ_PIC_TASKS_LIB");
  std::string lib = override && *override ? override : KELQ_PIC_TASKS_PATH;
  Tcl_Obj *cmd = Tcl_NewListObj(0, nullptr);
  Tcl_IncrRefCount(cmd);
  Tcl_ListObjAppendElement(interp, cmd, Tcl_NewStringObj("load", -1));
  Tcl_ListObjAppendElement(interp, cmd, Tcl_NewStringObj(lib.c_str(), -1));
  int status = Tcl_EvalObjEx(interp, cmd, TCL_EVAL_GLOBAL);
  Tcl_DecrRefCount(cmd);
  if (status != TCL_OK)
    return TCL_ERROR;
  Tcl_SetVar(interp, "tcl_rcFileName", "~/.kelqrc", TCL_GLOBAL_ONLY);
  return TCL_OK;
}

} // namespace

int main(int argc, char **argv) {
  Tcl_Main(argc, argv, appInit);
  return 0;
}
