// The objects a property command is given: collections, lists of objects
// or single objects, as the commands return them.
#pragma once

#include "HCPProperty.h"
#include "tclany.h"

#include <tcl.h>

#include <string>
#include <vector>

namespace HCPPropertyObjects {

// Every object of the value, in order, flattened. A text that is no object
// and an object of a solution that is no longer open are errors.
std::vector<brx::tcltasks::tclany> fromTcl(Tcl_Interp *interp, Tcl_Obj *value);

// The objects as a setter takes them.
HCPProperty::ObjectCollection toCollection(const std::vector<brx::tcltasks::tclany> &objects);

// The objects for an error text: "'a'", "'a', 'b'", "'a', 'b', 'c' and 4 more".
std::string describe(const std::vector<brx::tcltasks::tclany> &objects);

} // namespace HCPPropertyObjects
