// Parser state of the command call being parsed: the interpreter and the
// Tcl object of each word by its text. The parser points the entry of a
// word's text at that very word's object just before handing the word to a
// value semantic, so two words with equal text never swap objects.
#pragma once

#include <tcl.h>

#include <map>
#include <string>

namespace brx {
namespace tcltasks {
namespace detail {

struct tcl_globals {
  static std::map<std::string, Tcl_Obj *> objv;
  static Tcl_Interp *interp;
  // The object of the word being parsed right now, or null.
  static Tcl_Obj *current;
  // Object of the word with this text: the current word when it matches,
  // else the map entry; null when the text was not a word of this call.
  static Tcl_Obj *lookup(const std::string &text);
};

} // namespace detail
} // namespace tcltasks
} // namespace brx
