// Tcl object types of native values and the caches between model objects
// and their Tcl objects. A Tcl object standing for a native value carries
// one of our Tcl_ObjTypes and, in its internal representation, the type
// information that converts it back without knowing its C++ type.
#pragma once

#include "tclany.h"

#include <tcl.h>

#include <boost/functional/hash.hpp>

#include <typeinfo>
#include <unordered_map>

namespace brx {
namespace tcltasks {
namespace detail {

class itcltypeinfo {
public:
  virtual ~itcltypeinfo() = default;
  virtual const std::type_info &type() const = 0;
  virtual tclany to_tclany(Tcl_Interp *interp, Tcl_Obj *obj) const = 0;
  // Called when the object's internal representation is freed; caches drop
  // the object once its reference count is below 1.
  virtual void remove_from_native_cache(Tcl_Obj *obj) const = 0;
  // Called when the object keeps living but loses our type.
  virtual void shimmer(Tcl_Obj *obj) const = 0;
};

// Gives obj the Tcl type and type information; its string form is kept.
void SetTclObjTypeInfo(Tcl_Obj *obj, const Tcl_ObjType *type, const itcltypeinfo *info);
// The type information obj carries, or null for any other object.
const itcltypeinfo *GetTclTypeInfo(Tcl_Obj *obj);

// Procedures of the Tcl types of single objects. A type with a free
// procedure of its own must call FreeInternalRepProc from it.
void FreeInternalRepProc(Tcl_Obj *obj);
void InvalidStringRepProc(Tcl_Obj *obj);

} // namespace detail

class native_cache_base {
public:
  // True while obj carries the type information it was given by
  // SetTclObjTypeInfo; false once Tcl freed or retyped it.
  static bool is_alive(Tcl_Obj *obj);
  // Takes one reference on obj for the running command; the framework gives
  // it back when the command returns, so a result keeps the object alive and
  // an unused object is freed.
  static void incr_refcount(Tcl_Obj *obj);
  // Gives back the references taken by incr_refcount (the task manager calls
  // it after each command).
  static void release_pending();
};

template <class T> class native_cache : public native_cache_base {
public:
  using t2n_map = std::unordered_map<Tcl_Obj *, T, boost::hash<Tcl_Obj *>>;
  using n2t_map = std::unordered_multimap<T, Tcl_Obj *, boost::hash<T>>;

  static t2n_map &get_t2n_cache() {
    static t2n_map map;
    return map;
  }
  static n2t_map &get_n2t_cache() {
    static n2t_map map;
    return map;
  }
};

} // namespace tcltasks
} // namespace brx
