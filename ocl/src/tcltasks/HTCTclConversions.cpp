// Conversions of option words that are no templates: booleans and unsigned
// integers.
#include "tcl_value_semantic.h"

#include "task_options_base.h"

#include <cctype>
#include <cstdint>

namespace brx {
namespace tcltasks {
namespace detail {

bool tcl_converter<bool>::convert(Tcl_Interp *, Tcl_Obj *obj) {
  // No interpreter: a word Tcl cannot read must not leave its error text
  // as the result of a command that then succeeds.
  int b = 0;
  if (Tcl_GetBooleanFromObj(nullptr, obj, &b) == TCL_OK)
    return b != 0;
  bool resolved = false;
  const std::string text = tclobj_to_string(obj);
  if (!ResolveBool(resolved, text))
    throw HTCErrors::type_error("'" + text + "' is not a boolean.");
  return resolved;
}

unsigned int tcl_converter<unsigned int>::convert(Tcl_Interp *, Tcl_Obj *obj) {
  const std::string text = tclobj_to_string(obj);
  Tcl_WideInt value = 0;
  if (Tcl_GetWideIntFromObj(nullptr, obj, &value) != TCL_OK)
    throw HTCErrors::type_error("'" + text + "' is not an integer.");
  // Tcl folds 64-bit magnitudes into the signed range, so "-18446744073709551615"
  // reads as 1: a minus sign before a non-zero value is refused outright.
  std::size_t first = 0;
  while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first])))
    ++first;
  const bool negative = first < text.size() && text[first] == '-';
  if (value < 0 || value > static_cast<Tcl_WideInt>(UINT32_MAX) || (negative && value != 0))
    throw HTCErrors::type_error("'" + text + "' is not an unsigned 32-bit integer.");
  return static_cast<unsigned int>(value);
}

} // namespace detail
} // namespace tcltasks
} // namespace brx
