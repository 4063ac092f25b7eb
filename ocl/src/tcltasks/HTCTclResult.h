// Sets a string, boolean or integer as the interpreter's result, in the
// same text form and encoding as every other value shown to Tcl.
#pragma once

#include "HTCTclEncoding.h"
#include "format_value.h"

#include <tcl.h>

#include <string>

namespace HTCTclUtils {

// TCL_OK, or TCL_ERROR with the result untouched when no object could be
// made.
template <class T> int setResult(Tcl_Interp *interp, const T &value) {
  Tcl_Obj *obj = brx::tcltasks::detail::string_to_tclobj(brx::tcltasks::detail::format_value<T>(value));
  if (!obj)
    return TCL_ERROR;
  Tcl_SetObjResult(interp, obj);
  return TCL_OK;
}

} // namespace HTCTclUtils
