// The objects a property command is given: collections, lists of objects
// or single objects, as the commands return them.
#pragma once

#include "HCPProperty.h"
#include "tclany.h"

#include <tcl.h>

#include <string>
#include <vector>

namespace HCPPropertyObjects {

// Every object of the value, in order, flattened. A Tcl object that a native
// cache handed out is that cache's object whatever its Tcl type has become;
// then come collections, objects and lists. A text that no cache holds is no
// object, even when it reads like an object's name, and an object of a
// solution that is no longer open is refused: both are errors.
std::vector<brx::tcltasks::tclany> fromTcl(Tcl_Interp *interp, Tcl_Obj *value);

// The objects as a setter takes them.
HCPProperty::ObjectCollection toCollection(const std::vector<brx::tcltasks::tclany> &objects);

// The objects for an error text: "'a'", "'a', 'b'", "'a', 'b', 'c' and 4 more".
std::string describe(const std::vector<brx::tcltasks::tclany> &objects);

} // namespace HCPPropertyObjects
