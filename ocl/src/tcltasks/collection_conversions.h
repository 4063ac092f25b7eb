// Collections inside Tcl: their Tcl object type and type information, the
// holder of a collection in a tclany, the conversion of Tcl values into
// collections, collection-valued option values, and collection results.
#pragma once

#include "HPAParamMgr.h"
#include "HTCCollectionContextMgr.h"
#include "HTCWarnings.h"
#include "TclObjRef.h"
#include "itcl_value_semantic.h"
#include "tcl_collection.h"

#include <boost/any.hpp>

#include <tcl.h>

#include <exception>
#include <iostream>
#include <string>

namespace brx {
namespace tcltasks {
namespace detail {

// Deeper nesting than this is refused rather than followed down the stack.
constexpr unsigned max_collection_list_depth = 1000;

template <class C, class Traits> void UpdateCollectionStringRepProc(Tcl_Obj *obj);

} // namespace detail

template <class C, class Traits> struct native_wrapper_base<tcl_collection<C, Traits>, tcltypes::tclcoll> {
  static const Tcl_ObjType *get_type_obj() {
    using element = detail::collection_element<typename C::value_type>;
    static const std::string name = std::string("pelgar:") + element::type_name() + "(tclcoll)";
    static const Tcl_ObjType type = {name.c_str(), detail::FreeInternalRepProc, detail::duplicate_collection_tclobj,
                                     detail::UpdateCollectionStringRepProc<C, Traits>, nullptr};
    return &type;
  }
};

namespace detail {

template <class C, class Traits> void UpdateCollectionStringRepProc(Tcl_Obj *obj) {
  using element = collection_element<typename C::value_type>;
  collection_wrapper_base *collection = get_collection(obj);
  try {
    if (!collection) {
      set_collection_tcl_string_rep(obj, element::no_collection_text());
      return;
    }
    collection->incr_ref();
    std::string text;
    try {
      text = collection->string_rep();
    } catch (...) {
      collection->decr_ref();
      throw;
    }
    collection->decr_ref();
    set_collection_tcl_string_rep(obj, text);
  } catch (const std::exception &e) {
    try {
      set_collection_tcl_string_rep(obj, e.what());
    } catch (const std::exception &again) {
      std::cout << again.what() << "\n";
    }
  }
}

template <class Coll, class Tag1 = tcltypes::default_tag, class Tag2 = tcltypes::default_tag>
void t2n(Coll &result, Tcl_Interp *interp, Tcl_Obj *obj, unsigned depth = 0);

template <class C, class Traits, class Tag1, class Tag2>
class tcltypeinfo<tcl_collection<C, Traits>, tcltypes::tclcoll, Tag1, Tag2> : public itcltypeinfo {
public:
  using handle = tcl_collection<C, Traits>;
  static const tcltypeinfo &instance() {
    static const tcltypeinfo info;
    return info;
  }
  const std::type_info &type() const override { return typeid(handle); }
  tclany to_tclany(Tcl_Interp *interp, Tcl_Obj *obj) const override {
    handle result;
    if constexpr (std::is_same_v<typename C::value_type, tclany>) {
      // Untyped collections are taken as they are.
      auto *collection = dynamic_cast<typename handle::wrapper_type *>(get_collection(obj));
      if (collection) {
        const Tcl_ObjType *type = native_wrapper_base<handle, tcltypes::tclcoll>::get_type_obj();
        if (obj->typePtr != type)
          SetTclObjTypeInfo(obj, type, this);
        result = handle(collection);
      }
    } else {
      t2n<handle, Tag1, Tag2>(result, interp, obj);
    }
    return tclany(result);
  }
  void remove_from_native_cache(Tcl_Obj *obj) const override { detail::remove_from_native_cache(obj); }
  void shimmer(Tcl_Obj *obj) const override { detail::shimmer(obj); }
};

template <class C, class Traits, class Tag1 = tcltypes::default_tag, class Tag2 = tcltypes::default_tag>
void attach_collection_type(Tcl_Obj *obj) {
  using handle = tcl_collection<C, Traits>;
  const Tcl_ObjType *type = native_wrapper_base<handle, tcltypes::tclcoll>::get_type_obj();
  if (obj->typePtr != type)
    SetTclObjTypeInfo(obj, type, &tcltypeinfo<handle, tcltypes::tclcoll, Tag1, Tag2>::instance());
}

// The Tcl value of a collection: a plain list of its elements when the
// parameter "tcl.disableCollections" is true, else the Tcl object that
// carries the collection. Either way the object (reference count 0 when
// new) stays valid after the last handle on the collection is gone.
template <class C, class Traits> Tcl_Obj *collection_to_tclobj(const tcl_collection<C, Traits> &coll) {
  tcl_collection<C, Traits> held = coll;
  if (!held)
    held.container();
  static const bool &disabled = HPAParamMgr::instance().boolRef("tcl.disableCollections");
  if (disabled) {
    // The cached list belongs to the collection; a duplicate shares its
    // elements without copying them.
    return Tcl_DuplicateObj(held.base()->get_collection_as_tcllist());
  }
  Tcl_Obj *obj = held.base()->get_tclobj();
  attach_collection_type<C, Traits>(obj);
  return obj;
}

template <class C, class Traits> class collection_holder : public tclany_iholder {
public:
  explicit collection_holder(const tcl_collection<C, Traits> &coll) : held(coll) {}
  const std::type_info &type() const override { return typeid(tcl_collection<C, Traits>); }
  Tcl_Obj *to_tclobj() const override { return collection_to_tclobj(held); }
  std::string to_string() const override { return "tacol"; }

  tcl_collection<C, Traits> held;
};

template <class C, class Traits> class tclany_holder<tcl_collection<C, Traits>> : public collection_holder<C, Traits> {
public:
  using collection_holder<C, Traits>::collection_holder;
  tclany_iholder *clone() const override { return new tclany_holder(this->held); }
};

// A new collection of the parts that makePart(part, element) makes of a
// list's elements, in order, with the list's collection context.
template <class Handle, class MakePart>
Handle collection_of_list_parts(Tcl_Obj *list, int count, Tcl_Obj **elements, const MakePart &makePart) {
  Handle made = Handle::create();
  HTCCollectionContextMgr::context_ptr ctx = HTCCollectionContextMgr::instance().createListCollectionContext();
  HTCCollectionContextMgr::instance().addTclObjToCtx(list, ctx);
  auto &items = made.container();
  for (int i = 0; i < count; ++i) {
    Handle part;
    makePart(part, elements[i]);
    const auto &partItems = part.get()->items();
    items.insert(items.end(), partItems.begin(), partItems.end());
    made.get()->holds().add(part.get()->holds());
    HTCCollectionContextMgr::instance().append(ctx, part.base()->get_collection_context());
  }
  made.base()->invalidate_tcllist();
  made.base()->set_collection_context(ctx);
  return made;
}

// A model-object collection from one Tcl object that is no list: a
// collection of the type (shared), the untyped elements of that type, or
// one cached object. False when the object is none of these.
template <class E, class Traits, class Tag1, class Tag2>
bool model_collection_of_object(tcl_collection<HSTVector<E>, Traits> &result, Tcl_Obj *obj) {
  using handle = tcl_collection<HSTVector<E>, Traits>;
  using wrapper = typename handle::wrapper_type;
  if (collection_wrapper_base *carried = get_collection(obj)) {
    if (auto *same = dynamic_cast<wrapper *>(carried)) {
      attach_collection_type<HSTVector<E>, Traits, Tag1, Tag2>(obj);
      result = handle(same);
      return true;
    }
    if (carried->element_type() == typeid(tclany)) {
      handle made = handle::create();
      auto &items = made.container();
      const std::size_t count = carried->size();
      for (std::size_t i = 0; i < count; ++i) {
        tclany value = carried->get_tclany(i);
        if (const E *object = any_cast<E>(&value))
          if (*object) {
            items.push_back(*object);
            made.get()->holds().add(static_cast<const model_object_holder<E> *>(value.holder())->solution);
          }
      }
      made.base()->set_collection_context(carried->get_collection_context());
      result = made;
      return true;
    }
  }
  auto &t2nMap = native_cache<E>::t2n_instance();
  auto found = t2nMap.find(obj);
  if (found != t2nMap.end() && found->second.object) {
    handle made = handle::create();
    made.container().push_back(t2n<E, Tag1, Tag2>(obj));
    HTCCollectionContextMgr::context_ptr ctx;
    HTCCollectionContextMgr::instance().addTclObjToCtx(obj, ctx);
    made.base()->set_collection_context(ctx);
    result = made;
    return true;
  }
  return false;
}

// Model-object collections: what model_collection_of_object takes, or a
// list of any of these, flattened in order. A plain name is refused.
template <class E, class Traits, class Tag1, class Tag2>
void to_model_collection(tcl_collection<HSTVector<E>, Traits> &result, Tcl_Interp *interp, Tcl_Obj *obj,
                         unsigned depth) {
  using handle = tcl_collection<HSTVector<E>, Traits>;
  if (depth > max_collection_list_depth)
    throw HTCErrors::type_error("list nesting is deeper than " + std::to_string(max_collection_list_depth) + " levels");
  if (model_collection_of_object<E, Traits, Tag1, Tag2>(result, obj))
    return;
  if (!is_list_type(obj))
    throw HTCErrors::type_error("'" + tclobj_to_string(obj) + "' is not a " + model_bridge<E>::noun +
                                " object or a list of them");
  if (Tcl_ConvertToType(nullptr, obj, Tcl_GetObjType("list")) != TCL_OK)
    throw HTCErrors::type_error("'" + tclobj_to_string(obj) + "' is not a list");
  TclObjRef keep(obj);
  int count = 0;
  Tcl_Obj **elements = nullptr;
  if (Tcl_ListObjGetElements(nullptr, obj, &count, &elements) != TCL_OK) {
    result = handle::create();
    return;
  }
  result = collection_of_list_parts<handle>(obj, count, elements, [&](handle &part, Tcl_Obj *element) {
    to_model_collection<E, Traits, Tag1, Tag2>(part, interp, element, depth + 1);
  });
}

// Model-object collections of the open solution: what
// model_collection_of_object takes, or a list whose elements each are one
// of these; an element that is itself a list, or any other value, is
// refused (HTCErrors::not_implemented), as is an object of a solution that
// is no longer open (HTCErrors::type_error).
template <class E, class Traits, class Tag1, class Tag2>
void to_open_model_collection(tcl_collection<HSTVector<E>, Traits> &result, Tcl_Obj *obj) {
  using handle = tcl_collection<HSTVector<E>, Traits>;
  const auto takeOpen = [](handle &part, Tcl_Obj *value) {
    if (!model_collection_of_object<E, Traits, Tag1, Tag2>(part, value))
      return false;
    for (E object : part.get()->items())
      if (!model_bridge<E>::in_open_solution(object))
        throw HTCErrors::type_error("'" + model_bridge<E>::display_text(object) + "' is a " + model_bridge<E>::noun +
                                    " of a solution that is no longer open");
    return true;
  };
  if (takeOpen(result, obj))
    return;
  int count = 0;
  Tcl_Obj **elements = nullptr;
  if (!is_list_type(obj) || Tcl_ListObjGetElements(nullptr, obj, &count, &elements) != TCL_OK)
    throw HTCErrors::not_implemented();
  TclObjRef keep(obj);
  result = collection_of_list_parts<handle>(obj, count, elements, [&](handle &part, Tcl_Obj *element) {
    if (!takeOpen(part, element))
      throw HTCErrors::not_implemented();
  });
}

// String collections: a string collection (shared), the element texts of
// any other collection, the elements of a list, or else the value's text as
// one element.
template <class Traits, class Tag1, class Tag2>
void to_string_collection(tcl_collection<HSTVector<std::string>, Traits> &result, Tcl_Obj *obj) {
  using handle = tcl_collection<HSTVector<std::string>, Traits>;
  using wrapper = typename handle::wrapper_type;
  if (collection_wrapper_base *carried = get_collection(obj)) {
    if (auto *same = dynamic_cast<wrapper *>(carried)) {
      attach_collection_type<HSTVector<std::string>, Traits, Tag1, Tag2>(obj);
      result = handle(same);
      return;
    }
    handle made = handle::create();
    auto &items = made.container();
    const std::size_t count = carried->size();
    items.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
      items.push_back(carried->element_string(i));
    made.base()->set_collection_context(carried->get_collection_context());
    result = made;
    return;
  }
  handle made = handle::create();
  auto &items = made.container();
  if (!is_list_type(obj)) {
    items.push_back(tclobj_to_string(obj));
    result = made;
    return;
  }
  if (Tcl_ConvertToType(nullptr, obj, Tcl_GetObjType("list")) != TCL_OK)
    throw HTCErrors::type_error("'" + tclobj_to_string(obj) + "' is not a list");
  int count = 0;
  Tcl_Obj **elements = nullptr;
  if (Tcl_ListObjGetElements(nullptr, obj, &count, &elements) == TCL_OK) {
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      // The elements' objects and texts lie apart in memory: fetch ahead.
      if (i + 16 < count)
        __builtin_prefetch(elements[i + 16]);
      if (i + 8 < count)
        __builtin_prefetch(elements[i + 8]->bytes);
      // An element's text is read in place when it has one, as
      // Tcl_GetStringFromObj would, without a library call per element.
      Tcl_Obj *element = elements[i];
      int length = element->length;
      const char *text = element->bytes;
      if (!text)
        text = Tcl_GetStringFromObj(element, &length);
      // Plain ASCII (the common case) is built in place, once.
      if (is_plain_ascii(text, static_cast<std::size_t>(length)))
        items.emplace_back(text, static_cast<std::size_t>(length));
      else
        items.push_back(tclobj_to_string(element));
    }
  }
  result = made;
}

template <class Coll, class Tag1, class Tag2> void t2n(Coll &result, Tcl_Interp *interp, Tcl_Obj *obj, unsigned depth) {
  using value_type = typename Coll::container_type::value_type;
  if constexpr (std::is_same_v<value_type, std::string>) {
    (void)interp;
    (void)depth;
    to_string_collection<tcl_collection_container_traits, Tag1, Tag2>(result, obj);
  } else if constexpr (std::is_same_v<value_type, tclany>) {
    // An untyped collection takes any list: each element through its own
    // type information, else its text.
    (void)depth;
    if (collection_wrapper_base *carried = get_collection(obj))
      if (auto *same = dynamic_cast<typename Coll::wrapper_type *>(carried)) {
        result = Coll(same);
        return;
      }
    Coll made = Coll::create();
    int count = 0;
    Tcl_Obj **elements = nullptr;
    if (is_list_type(obj) && Tcl_ListObjGetElements(nullptr, obj, &count, &elements) == TCL_OK) {
      for (int i = 0; i < count; ++i)
        made.container().push_back(tclobj_to_tclany(interp, elements[i]));
    } else {
      made.container().push_back(tclobj_to_tclany(interp, obj));
    }
    result = made;
  } else {
    to_model_collection<value_type, tcl_collection_container_traits, Tag1, Tag2>(result, interp, obj, depth);
  }
}

// Stores a parsed collection value in an option's store. A repeated option
// is merged into the stored value when the semantic composes; otherwise it
// is warned about and replaces it.
template <class C, class Traits>
void assign_collection_value(tcl_collection<C, Traits> parsed, boost::any &store, const itcl_value_semantic &semantic) {
  using handle = tcl_collection<C, Traits>;
  if (!store.empty()) {
    if (semantic.is_composing()) {
      if (handle *stored = boost::any_cast<handle>(&store)) {
        auto &items = stored->container();
        stored->base()->clear_collection_context();
        if (parsed) {
          const auto &more = parsed.get()->items();
          items.insert(items.end(), more.begin(), more.end());
          stored->get()->holds().add(parsed.get()->holds());
        }
        stored->base()->invalidate_tcllist();
        return;
      }
    } else {
      HTCWarnings::repeatedOptionWarning(semantic.option_name());
    }
  }
  handle made = handle::create();
  if (parsed) {
    // A value nothing else holds gives up its elements instead of copying.
    if (parsed.base()->ref_count() == 1)
      made.container().swap(parsed.get()->items());
    else
      made.container() = parsed.get()->items();
    made.get()->holds().add(parsed.get()->holds());
    made.base()->set_collection_context(parsed.base()->get_collection_context());
  }
  store = made;
}

// A string collection from a default given as text ("*" gives one element).
template <class Traits>
void collection_from_text(tcl_collection<HSTVector<std::string>, Traits> &result, const itcl_value_semantic &,
                          const std::string &text) {
  TclObjRef obj(string_to_tclobj(text));
  t2n(result, nullptr, obj.get());
}

} // namespace detail

// Sets a collection as the command's result (a plain list when collections
// are disabled) and returns TCL_OK.
template <class C, class Traits> int set_collection_result(Tcl_Interp *interp, const tcl_collection<C, Traits> &coll) {
  Tcl_Obj *obj = detail::collection_to_tclobj(coll);
  if (obj)
    Tcl_SetObjResult(interp, obj);
  return TCL_OK;
}

} // namespace tcltasks
} // namespace brx
