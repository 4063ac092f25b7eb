// Filter expressions read the NAME property of model objects from the
// object's own name (a file's path, a file set's name), as the user wrote
// it, not as Tcl quotes it.
#pragma once

#include "HCPFilterProperties.h"
#include "native_conversions.h"

#include <string>

template <class T> void HTCRegisterFilterName() {
  HCPFilterProperties::setReader(typeid(T), [](const brx::tcltasks::tclany &object,
                                               const std::string &property, std::string &value) {
    const T *held = brx::tcltasks::any_cast<T>(&object);
    if (!held || !*held || property != "NAME")
      return false;
    value = (*held)->getName();
    return true;
  });
}
