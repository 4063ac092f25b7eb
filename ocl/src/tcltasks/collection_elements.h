// What differs between the element types of collections: an element's
// text, its order and equality, its Tcl object, the conversion of a Tcl
// value into one element, and the name of the collection's Tcl type.
#pragma once

#include "HTCErrors.h"
#include "HTCTclEncoding.h"
#include "format_value.h"
#include "native_conversions.h"
#include "tclany.h"
#include "value_holders.h"

#include <tcl.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

namespace brx {
namespace tcltasks {
namespace detail {

template <class E> struct collection_element;

// Model objects: shown by their display text, sorted by it, equal when the
// same object. A Tcl value that names no object is refused, so a
// collection never holds an absent element. A collection of them holds the
// solution it was made in (hold_open) and those of the elements it took
// from others.
template <class C> struct collection_element<C *> {
  static constexpr bool model_object = true;
  static constexpr bool comparable = true;
  static std::string text(C *object) { return object ? model_bridge<C *>::display_text(object) : std::string(); }
  static Tcl_Obj *to_tclobj(C *object) { return n2t<C *>(object); }
  static C *from_tclobj(Tcl_Interp *, Tcl_Obj *obj) {
    C *object = t2n<C *>(obj);
    if (!object)
      throw HTCErrors::type_error("'" + tclobj_to_string(obj) + "' names no " + model_bridge<C *>::noun);
    return object;
  }
  static std::shared_ptr<const void> hold_open() { return model_bridge<C *>::hold(); }
  static tclany to_tclany(C *object, std::shared_ptr<const void> hold) {
    tclany_iholder *holder = new tclany_holder<C *>(object, std::move(hold));
    return tclany(holder);
  }
  static const char *type_name() { return typeid(C *).name(); }
  static const char *no_collection_text() { return "_xcol"; }
};

template <> struct collection_element<std::string> {
  static constexpr bool model_object = false;
  static constexpr bool comparable = true;
  static std::string text(const std::string &value) { return value; }
  static Tcl_Obj *to_tclobj(const std::string &value) { return string_to_tclobj(value); }
  static std::string from_tclobj(Tcl_Interp *, Tcl_Obj *obj) { return tclobj_to_string(obj); }
  static std::shared_ptr<const void> hold_open() { return {}; }
  static tclany to_tclany(const std::string &value, const std::shared_ptr<const void> &) { return tclany(value); }
  static const char *type_name() { return typeid(std::string).name(); }
  static const char *no_collection_text() { return "_xcol"; }
};

// Untyped elements: any value; they have no order and no equality.
template <> struct collection_element<tclany> {
  static constexpr bool model_object = false;
  static constexpr bool comparable = false;
  static std::string text(const tclany &value) { return format_value(value); }
  static Tcl_Obj *to_tclobj(const tclany &value) { return value.to_tclobj(); }
  static tclany from_tclobj(Tcl_Interp *interp, Tcl_Obj *obj) { return tclobj_to_tclany(interp, obj); }
  // Each element holds its own solution.
  static std::shared_ptr<const void> hold_open() { return {}; }
  static tclany to_tclany(const tclany &value, const std::shared_ptr<const void> &) { return value; }
  // Untyped collections carry the type name of int.
  static const char *type_name() { return typeid(int).name(); }
  static const char *no_collection_text() { return "_utcol"; }
};

} // namespace detail
} // namespace tcltasks
} // namespace brx
