// Type information a Tcl object of one of the framework's types carries
// beside its internal representation, so the framework can convert the
// object without knowing its native type.
#pragma once

#include "tclany.h"

#include <tcl.h>

#include <typeinfo>

namespace brx {
namespace tcltasks {
namespace detail {

class itcltypeinfo {
public:
  virtual ~itcltypeinfo() = default;
  virtual const std::type_info &type() const = 0;
  virtual tclany to_tclany(Tcl_Interp *interp, Tcl_Obj *obj) const = 0;
  // Called when the object's internal representation is freed with the
  // object itself (reference count below 1).
  virtual void remove_from_native_cache(Tcl_Obj *obj) const = 0;
  // Called when the object keeps living but changes to another Tcl type.
  virtual void shimmer(Tcl_Obj *obj) const = 0;
};

} // namespace detail
} // namespace tcltasks
} // namespace brx
