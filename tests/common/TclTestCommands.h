// Pieces shared by the test-only Tcl extensions: an error result and the
// command that sets a parameter of the tool's store (tclsh has no
// set_param of the tool shell).
#pragma once

#include "HPAParamMgr.h"

#include <tcl.h>

#include <exception>
#include <string>

namespace kelqtest {

inline int fail(Tcl_Interp *interp, const std::string &text) {
  Tcl_SetObjResult(interp, Tcl_NewStringObj(text.c_str(), -1));
  return TCL_ERROR;
}

// <ns>::param NAME VALUE
inline int paramCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  if (objc != 3) {
    Tcl_WrongNumArgs(interp, 1, objv, "name value");
    return TCL_ERROR;
  }
  try {
    HPAParamMgr::set(Tcl_GetString(objv[1]), Tcl_GetString(objv[2]));
  } catch (const std::exception &e) {
    return fail(interp, e.what());
  }
  return TCL_OK;
}

} // namespace kelqtest
