// Conversions between model objects and their Tcl objects through the
// native caches, the type information attached to those Tcl objects, and
// the holder of a model object inside a tclany.
#pragma once

#include "HTCErrors.h"
#include "HTCTclEncoding.h"
#include "model_bridge.h"
#include "native_cache.h"
#include "native_wrapper.h"
#include "tclany.h"
#include "tcltypes.h"
#include "value_holders.h"

#include <tcl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

namespace brx {
namespace tcltasks {
namespace detail {

template <class T, class Tag1 = tcltypes::default_tag, class Tag2 = tcltypes::default_tag> T t2n(Tcl_Obj *obj);

// Type information of a model type, one instance per source file (through
// its tags) and type.
template <class T, class Kind, class Tag1 = tcltypes::default_tag, class Tag2 = tcltypes::default_tag>
class tcltypeinfo;

template <class T, class Tag1, class Tag2> class tcltypeinfo<T, tcltypes::tclobj, Tag1, Tag2> : public itcltypeinfo {
public:
  static const tcltypeinfo &instance() {
    static const tcltypeinfo info;
    return info;
  }
  const std::type_info &type() const override { return typeid(T); }
  tclany to_tclany(Tcl_Interp *, Tcl_Obj *obj) const override { return tclany(t2n<T, Tag1, Tag2>(obj)); }
  void remove_from_native_cache(Tcl_Obj *obj) const override {
    if (obj->refCount < 1)
      native_cache<T>::remove(obj);
  }
  void shimmer(Tcl_Obj *) const override {}
};

template <class T, class Tag1, class Tag2> void attach_type(Tcl_Obj *obj) {
  const Tcl_ObjType *type = native_wrapper_base<T, tcltypes::tclobj>::get_type_obj();
  if (obj->typePtr != type)
    SetTclObjTypeInfo(obj, type, &tcltypeinfo<T, tcltypes::tclobj, Tag1, Tag2>::instance());
}

// The epoch of the cache entry of an object outside the open solution (one
// a collection of a replaced solution hands out): no solution has it, so
// the entry is refused like that of any replaced solution, also once the
// object is freed and its address is reused.
constexpr std::uint64_t not_open_epoch = ~std::uint64_t(0);

// The Tcl object of a model object: the live one cached for it, else a new
// one made from its display text. Null for null.
template <class T, class Tag1 = tcltypes::default_tag, class Tag2 = tcltypes::default_tag> Tcl_Obj *n2t(T object) {
  if (!object)
    return nullptr;
  auto &t2nMap = native_cache<T>::t2n_instance();
  auto &n2tMap = native_cache<T>::n2t_instance();
  const std::uint64_t epoch = model_bridge<T>::epoch();
  auto range = n2tMap.equal_range(object);
  for (auto it = range.first; it != range.second; ++it) {
    Tcl_Obj *cached = it->second;
    if (!cached || !native_cache_base::is_alive(cached))
      continue;
    auto entry = t2nMap.find(cached);
    // An entry of an earlier solution names an object that may be gone and
    // whose address the new one reuses: never hand it out again.
    if (entry == t2nMap.end() || entry->second.epoch != epoch)
      continue;
    attach_type<T, Tag1, Tag2>(cached);
    return cached;
  }
  Tcl_Obj *obj = string_to_tclobj(model_bridge<T>::display_text(object));
  n2tMap.emplace(object, obj);
  const std::uint64_t made = model_bridge<T>::in_open_solution(object) ? epoch : not_open_epoch;
  t2nMap.emplace(obj, typename native_cache<T>::entry{object, made});
  native_cache_base::incr_refcount(obj);
  attach_type<T, Tag1, Tag2>(obj);
  return obj;
}

// The model object of a Tcl object: the one the cache holds for it, else the
// type's rule for names. Types that take no names refuse with type_error.
template <class T, class Tag1, class Tag2> T t2n(Tcl_Obj *obj) {
  auto &t2nMap = native_cache<T>::t2n_instance();
  auto found = t2nMap.find(obj);
  if (found != t2nMap.end() && found->second.object) {
    if (found->second.epoch != model_bridge<T>::epoch() || !model_bridge<T>::in_open_solution(found->second.object))
      throw HTCErrors::type_error("'" + tclobj_to_string(obj) + "' is a " + model_bridge<T>::noun +
                                  " of a solution that is no longer open");
    attach_type<T, Tag1, Tag2>(obj);
    return found->second.object;
  }
  const std::string text = tclobj_to_string(obj);
  try {
    return model_bridge<T>::from_name(text);
  } catch (const HTCErrors::not_implemented &) {
    throw HTCErrors::type_error("'" + text + "' is not a " + model_bridge<T>::noun + " object");
  }
}

// The Tcl value's native value: through its type information when it is one
// of the native types, else its text.
inline tclany tclobj_to_tclany(Tcl_Interp *interp, Tcl_Obj *obj) {
  if (const itcltypeinfo *info = GetTclTypeInfo(obj))
    return info->to_tclany(interp, obj);
  return tclany(tclobj_to_string(obj));
}

// A model object inside a tclany, with a hold on its solution: by default
// the open one, else the hold of the collection it came from.
template <class T> class model_object_holder : public tclany_iholder {
public:
  explicit model_object_holder(T object) : held(object), solution(model_bridge<T>::hold()) {}
  model_object_holder(T object, std::shared_ptr<const void> hold) : held(object), solution(std::move(hold)) {}
  const std::type_info &type() const override { return typeid(T); }
  Tcl_Obj *to_tclobj() const override { return n2t<T>(held); }
  std::string to_string() const override { return held ? model_bridge<T>::display_text(held) : std::string(); }

  T held;
  std::shared_ptr<const void> solution;
};

template <class C> class tclany_holder<C *> : public model_object_holder<C *> {
public:
  using model_object_holder<C *>::model_object_holder;
  tclany_iholder *clone() const override { return new tclany_holder(this->held, this->solution); }
};

} // namespace detail
} // namespace tcltasks
} // namespace brx
