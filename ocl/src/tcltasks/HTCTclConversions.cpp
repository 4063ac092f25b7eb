#include "tcl_value_semantic.h"

namespace brx {
namespace tcltasks {
namespace detail {

std::string tclobj_to_string(Tcl_Obj *obj) {
  Tcl_DString ds;
  Tcl_DStringInit(&ds);
  Tcl_UtfToExternalDString(nullptr, Tcl_GetString(obj), -1, &ds);
  std::string text(Tcl_DStringValue(&ds), static_cast<std::size_t>(Tcl_DStringLength(&ds)));
  Tcl_DStringFree(&ds);
  return text;
}

Tcl_Obj *string_to_tclobj(const std::string &text) {
  Tcl_DString ds;
  Tcl_DStringInit(&ds);
  Tcl_ExternalToUtfDString(nullptr, text.c_str(), -1, &ds);
  std::string copy(Tcl_DStringValue(&ds), static_cast<std::size_t>(Tcl_DStringLength(&ds)));
  Tcl_DStringFree(&ds);
  return Tcl_NewStringObj(copy.c_str(), -1);
}

bool tcl_converter<bool>::convert(Tcl_Interp *interp, Tcl_Obj *obj) {
  int b = 0;
  if (Tcl_GetBooleanFromObj(interp, obj, &b) == TCL_OK)
    return b != 0;
  if (interp)
    Tcl_ResetResult(interp);
  bool resolved = false;
  if (!ResolveBool(resolved, tclobj_to_string(obj)))
    throw HTCErrors::type_error("'" + tclobj_to_string(obj) + "' is not a boolean.");
  return resolved;
}

unsigned int tcl_converter<unsigned int>::convert(Tcl_Interp *interp, Tcl_Obj *obj) {
  long v = 0;
  if (Tcl_GetLongFromObj(interp, obj, &v) != TCL_OK) {
    if (interp)
      Tcl_ResetResult(interp);
    throw HTCErrors::type_error("'" + tclobj_to_string(obj) + "' is not an integer.");
  }
  // Only the low 32 bits count: -1 reads as 4294967295.
  return static_cast<unsigned int>(static_cast<unsigned long>(v) & 0xffffffffUL);
}

} // namespace detail
} // namespace tcltasks
} // namespace brx
