#include "tcl_obj_types.h"

#include "collection_wrapper_base.h"
#include "native_cache.h"

namespace brx {
namespace tcltasks {
namespace detail {

bool is_native_type(const Tcl_ObjType *type) { return type && type->freeIntRepProc == FreeInternalRepProc; }

const itcltypeinfo *GetTclTypeInfo(Tcl_Obj *obj) {
  if (!obj || !is_native_type(obj->typePtr))
    return nullptr;
  return static_cast<const itcltypeinfo *>(obj->internalRep.twoPtrValue.ptr1);
}

collection_wrapper_base *collection_of(Tcl_Obj *obj) {
  if (!obj || !is_native_type(obj->typePtr))
    return nullptr;
  return static_cast<collection_wrapper_base *>(obj->internalRep.twoPtrValue.ptr2);
}

void set_collection_of(Tcl_Obj *obj, collection_wrapper_base *collection) {
  obj->internalRep.twoPtrValue.ptr2 = collection;
}

void SetTclObjTypeInfo(Tcl_Obj *obj, const Tcl_ObjType *type, const itcltypeinfo *info) {
  if (!obj || !type)
    return;
  if (is_native_type(obj->typePtr)) {
    // Same family: the payload (a carried collection) stays.
    obj->typePtr = type;
    obj->internalRep.twoPtrValue.ptr1 = const_cast<itcltypeinfo *>(info);
  } else {
    // Keep the text before the foreign representation goes away.
    Tcl_GetString(obj);
    if (obj->typePtr && obj->typePtr->freeIntRepProc)
      obj->typePtr->freeIntRepProc(obj);
    obj->typePtr = type;
    obj->internalRep.twoPtrValue.ptr1 = const_cast<itcltypeinfo *>(info);
    obj->internalRep.twoPtrValue.ptr2 = nullptr;
  }
  native_cache_base::note_type(obj, type, info);
}

void FreeInternalRepProc(Tcl_Obj *obj) {
  auto *info = static_cast<const itcltypeinfo *>(obj->internalRep.twoPtrValue.ptr1);
  auto *collection = static_cast<collection_wrapper_base *>(obj->internalRep.twoPtrValue.ptr2);
  obj->internalRep.twoPtrValue.ptr1 = nullptr;
  obj->internalRep.twoPtrValue.ptr2 = nullptr;
  // Tcl calls this from C; nothing may escape.
  try {
    if (info) {
      if (obj->refCount < 1)
        info->remove_from_native_cache(obj);
      else
        info->shimmer(obj);
    }
    if (collection) {
      collection->forget_carrier(obj);
      collection->decr_ref();
    }
  } catch (...) {
  }
}

void InvalidStringRepProc(Tcl_Obj *obj) {
  // A single native object always keeps the text it was made with; should
  // it ever be dropped, the object shows as empty rather than as garbage.
  obj->bytes = Tcl_Alloc(1);
  obj->bytes[0] = '\0';
  obj->length = 0;
}

} // namespace detail
} // namespace tcltasks
} // namespace brx
