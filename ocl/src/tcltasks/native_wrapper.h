// The Tcl object types of native values: one per native type, named
// "pelgar:" and the type's name, built once and kept for the process.
#pragma once

#include "tcl_obj_types.h"
#include "tcltypes.h"

#include <tcl.h>

#include <string>
#include <type_traits>
#include <typeinfo>

namespace brx {
namespace tcltasks {

template <class T, class Kind> struct native_wrapper_base;

// A single model object: the type is named after the class T points to.
template <class T> struct native_wrapper_base<T, tcltypes::tclobj> {
  static const Tcl_ObjType *get_type_obj() {
    static const std::string name = std::string("pelgar:") + typeid(std::remove_pointer_t<T>).name();
    static const Tcl_ObjType type = {name.c_str(), detail::FreeInternalRepProc, nullptr, detail::InvalidStringRepProc,
                                     nullptr};
    return &type;
  }
};

} // namespace tcltasks
} // namespace brx
