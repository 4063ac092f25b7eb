#include "native_cache.h"

#include <cstring>
#include <unordered_set>
#include <vector>

namespace brx {
namespace tcltasks {

namespace {

// Objects that carry our type information right now.
std::unordered_set<Tcl_Obj *> &tracked() {
  static auto *set = new std::unordered_set<Tcl_Obj *>;
  return *set;
}

std::vector<Tcl_Obj *> &pending() {
  static auto *list = new std::vector<Tcl_Obj *>;
  return *list;
}

} // namespace

namespace detail {

void SetTclObjTypeInfo(Tcl_Obj *obj, const Tcl_ObjType *type, const itcltypeinfo *info) {
  if (!obj || !type)
    return;
  // Keep the text: our types cannot rebuild it.
  Tcl_GetString(obj);
  if (obj->typePtr && obj->typePtr->freeIntRepProc)
    obj->typePtr->freeIntRepProc(obj);
  obj->typePtr = type;
  obj->internalRep.twoPtrValue.ptr1 = const_cast<itcltypeinfo *>(info);
  obj->internalRep.twoPtrValue.ptr2 = nullptr;
  tracked().insert(obj);
}

const itcltypeinfo *GetTclTypeInfo(Tcl_Obj *obj) {
  if (!obj || !obj->typePtr || !tracked().count(obj))
    return nullptr;
  return static_cast<const itcltypeinfo *>(obj->internalRep.twoPtrValue.ptr1);
}

void FreeInternalRepProc(Tcl_Obj *obj) {
  const auto *info = static_cast<const itcltypeinfo *>(obj->internalRep.twoPtrValue.ptr1);
  tracked().erase(obj);
  obj->internalRep.twoPtrValue.ptr1 = nullptr;
  if (!info)
    return;
  try {
    if (obj->refCount < 1)
      info->remove_from_native_cache(obj);
    else
      info->shimmer(obj);
  } catch (...) {
    // Runs inside Tcl's object management: nothing may escape.
  }
}

void InvalidStringRepProc(Tcl_Obj *obj) {
  // Our objects are made from their text and never lose it; should Tcl ask
  // anyway, give an empty text rather than leave bytes unset.
  obj->bytes = Tcl_Alloc(1);
  obj->bytes[0] = '\0';
  obj->length = 0;
}

} // namespace detail

bool native_cache_base::is_alive(Tcl_Obj *obj) { return obj && tracked().count(obj) != 0; }

void native_cache_base::incr_refcount(Tcl_Obj *obj) {
  if (!obj)
    return;
  Tcl_IncrRefCount(obj);
  pending().push_back(obj);
}

void native_cache_base::release_pending() {
  std::vector<Tcl_Obj *> objs;
  objs.swap(pending());
  for (Tcl_Obj *obj : objs)
    Tcl_DecrRefCount(obj);
}

} // namespace tcltasks
} // namespace brx
