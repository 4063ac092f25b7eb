// How a filter expression reads a property of an object. Each object type
// registers a reader; the property framework reads through the same hook.
// An object type without a reader has one property, NAME: the object's
// text as Tcl shows it.
#pragma once

#include "tclany.h"

#include <functional>
#include <string>
#include <typeinfo>

namespace HCPFilterProperties {

// Sets value and returns true when object has the property (given in upper
// case); false when it has no such property.
using Reader =
    std::function<bool(const brx::tcltasks::tclany &object, const std::string &property, std::string &value)>;

// Registers (or replaces) the reader of objects held as type.
void setReader(const std::type_info &type, Reader reader);

// The property's value; HTCErrors::command_failed when the object has no
// such property.
std::string read(const brx::tcltasks::tclany &object, const std::string &property);

} // namespace HCPFilterProperties
