// Parser state of the command call being parsed: the interpreter and the
// Tcl object of the word being handed to a value semantic, so a semantic
// reads that very object (never another word of equal text, and without
// asking a list for its string form).
#pragma once

#include <tcl.h>

#include <string>

namespace brx {
namespace tcltasks {
namespace detail {

struct tcl_globals {
  static Tcl_Interp *interp;
  // The object of the word being parsed right now, or null outside a parse
  // (a semantic called directly makes an object of the text it is given).
  static Tcl_Obj *current;
};

} // namespace detail
} // namespace tcltasks
} // namespace brx
