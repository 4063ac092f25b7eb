/*
 * Ties a counted collection to the Tcl object that carries it and to a cached plain list. The
 * carrier owns one reference on the collection, while the collection points back without owning,
 * so the two do not keep each other alive. Changing the elements must be followed by
 * invalidate_tcllist, or the old list and text stay visible.
 */
#include "collection_wrapper_base.h"

#include "tcl_obj_types.h"

#include <cstring>
#include <iostream>
#include <vector>

namespace brx {
namespace tcltasks {
namespace detail {

namespace {

void updateGenericStringRep(Tcl_Obj *obj) {
  collection_wrapper_base *collection = get_collection(obj);
  std::string text = "_xcol";
  try {
    if (collection)
      text = collection->string_rep();
  } catch (const std::exception &e) {
    // Tcl calls this from C, so the error text becomes the string form instead of the exception
    // leaving.
    text = e.what();
  }
  set_collection_tcl_string_rep(obj, text);
}

// The type a carrier has before the element type's own is attached.
const Tcl_ObjType *genericCollectionType() {
  // Sharing FreeInternalRepProc is what makes is_native_type, and so collection_of, accept the
  // carrier.
  static const Tcl_ObjType type = {"pelgar:tclcoll", FreeInternalRepProc, duplicate_collection_tclobj,
                                   updateGenericStringRep, nullptr};
  return &type;
}

} // namespace

collection_wrapper_base::~collection_wrapper_base() {
  if (list_)
    Tcl_DecrRefCount(list_);
}

void collection_wrapper_base::decr_ref() {
  // The count starts at 0, so a release without an earlier incr_ref destroys the collection too.
  if (--refs_ <= 0)
    delete this;
}

void collection_wrapper_base::invalidate_tcllist() {
  if (list_) {
    Tcl_DecrRefCount(list_);
    list_ = nullptr;
  }
  if (carrier_ && carrier_->bytes)
    Tcl_InvalidateStringRep(carrier_);
}

Tcl_Obj *collection_wrapper_base::get_collection_as_tcllist() {
  if (list_)
    return list_;
  const std::size_t count = size();
  std::vector<Tcl_Obj *> elements;
  elements.reserve(count);
  // Elements without a Tcl object are skipped, so the list can be shorter than size().
  for (std::size_t i = 0; i < count; ++i)
    if (Tcl_Obj *element = element_tclobj(i))
      elements.push_back(element);
  list_ = Tcl_NewListObj(static_cast<int>(elements.size()), elements.data());
  Tcl_IncrRefCount(list_);
  return list_;
}

Tcl_Obj *collection_wrapper_base::get_tclobj() {
  // Fails once the carrier has changed to a foreign type; a new carrier is then made.
  if (carrier_ && collection_of(carrier_) == this)
    return carrier_;
  Tcl_Obj *obj = Tcl_NewObj();
  // A new Tcl object has an empty string; dropping it makes Tcl ask the type's update procedure
  // for the text.
  Tcl_InvalidateStringRep(obj);
  obj->typePtr = genericCollectionType();
  obj->internalRep.twoPtrValue.ptr1 = nullptr;
  set_collection_of(obj, this);
  incr_ref();
  carrier_ = obj;
  return obj;
}

void collection_wrapper_base::forget_carrier(Tcl_Obj *obj) {
  // Duplicates carry the collection too, and freeing one must not clear the pointer to the real
  // carrier.
  if (carrier_ == obj)
    carrier_ = nullptr;
}

collection_wrapper_base *get_collection(Tcl_Obj *obj) { return collection_of(obj); }

Tcl_Obj *get_tclobj(collection_wrapper_base *collection) { return collection ? collection->get_tclobj() : nullptr; }

bool is_list_type(Tcl_Obj *obj) {
  static const Tcl_ObjType *listType = Tcl_GetObjType("list");
  return obj && obj->typePtr == listType;
}

void set_collection_tcl_string_rep(Tcl_Obj *obj, const std::string &text) {
  if (obj->bytes)
    Tcl_InvalidateStringRep(obj);
  obj->bytes = Tcl_Alloc(static_cast<unsigned>(text.size() + 1));
  std::memcpy(obj->bytes, text.c_str(), text.size() + 1);
  obj->length = static_cast<int>(text.size());
}

void duplicate_collection_tclobj(Tcl_Obj *src, Tcl_Obj *dup) {
  dup->typePtr = src->typePtr;
  dup->internalRep.twoPtrValue.ptr1 = src->internalRep.twoPtrValue.ptr1;
  collection_wrapper_base *collection = collection_of(src);
  dup->internalRep.twoPtrValue.ptr2 = collection;
  if (collection)
    collection->incr_ref();
}

void shimmer(Tcl_Obj *) {}

void remove_from_native_cache(Tcl_Obj *) {}

} // namespace detail
} // namespace tcltasks
} // namespace brx
