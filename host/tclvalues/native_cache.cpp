#include "native_cache.h"

#include "tcl_obj_types.h"

#include <vector>

namespace brx {
namespace tcltasks {

namespace {

struct held_object {
  const Tcl_ObjType *type = nullptr;
  const detail::itcltypeinfo *info = nullptr;
};

using held_map = std::unordered_map<Tcl_Obj *, held_object, boost::hash<Tcl_Obj *>>;

held_map &held() {
  static held_map map;
  return map;
}

void releaseAtExit(ClientData) { native_cache_base::release_all(); }

// Lets one object go. An object that changed its Tcl type meanwhile gets
// its native type back first, so freeing it also clears its cache entries.
void letGo(Tcl_Obj *obj, const held_object &record) {
  if (record.type && obj->typePtr != record.type && obj->refCount <= 1)
    detail::SetTclObjTypeInfo(obj, record.type, record.info);
  Tcl_DecrRefCount(obj);
}

} // namespace

bool native_cache_base::is_alive(Tcl_Obj *obj) { return obj && held().count(obj) != 0; }

void native_cache_base::incr_refcount(Tcl_Obj *obj) {
  static bool exitHandler = false;
  if (!exitHandler) {
    exitHandler = true;
    Tcl_CreateExitHandler(releaseAtExit, nullptr);
  }
  if (!obj)
    return;
  auto inserted = held().emplace(obj, held_object{});
  if (inserted.second)
    Tcl_IncrRefCount(obj);
}

void native_cache_base::note_type(Tcl_Obj *obj, const Tcl_ObjType *type, const detail::itcltypeinfo *info) {
  auto found = held().find(obj);
  if (found != held().end())
    found->second = held_object{type, info};
}

const detail::itcltypeinfo *native_cache_base::cached_type_info(Tcl_Obj *obj) {
  auto found = held().find(obj);
  return found == held().end() ? nullptr : found->second.info;
}

std::size_t native_cache_base::release_unused() {
  std::vector<std::pair<Tcl_Obj *, held_object>> unused;
  for (const auto &entry : held())
    if (entry.first->refCount <= 1)
      unused.push_back(entry);
  for (const auto &entry : unused) {
    held().erase(entry.first);
    letGo(entry.first, entry.second);
  }
  return unused.size();
}

void native_cache_base::release_all() {
  held_map all;
  all.swap(held());
  for (const auto &entry : all)
    letGo(entry.first, entry.second);
}

std::size_t native_cache_base::held_count() { return held().size(); }

} // namespace tcltasks
} // namespace brx
