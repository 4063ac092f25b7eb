#include "native_cache.h"

#include "tcl_obj_types.h"

#include <algorithm>
#include <vector>

namespace brx {
namespace tcltasks {

namespace {

struct held_object {
  Tcl_Obj *obj = nullptr;
  const Tcl_ObjType *type = nullptr;
  const detail::itcltypeinfo *info = nullptr;
};

// The objects the caches hold a reference on. Objects taken since the last
// step sit at the back, from `young` on; `cursor` is where the sweep of the
// older ones goes on.
struct held_set {
  std::vector<held_object> objects;
  std::unordered_map<Tcl_Obj *, std::size_t, boost::hash<Tcl_Obj *>> index;
  std::size_t young = 0;
  std::size_t cursor = 0;
  // The number held after the last look at all of them.
  std::size_t afterFullPass = 0;

  // Takes objects[at] out, moving the last object into its place. The
  // caller takes care of `young` and `cursor`.
  held_object take(std::size_t at) {
    held_object taken = objects[at];
    index.erase(taken.obj);
    if (at + 1 != objects.size()) {
      objects[at] = objects.back();
      index[objects[at].obj] = at;
    }
    objects.pop_back();
    return taken;
  }
};

held_set &held() {
  static held_set set;
  return set;
}

bool unused(const held_object &record) { return record.obj->refCount <= 1; }

void releaseAtExit(ClientData) { native_cache_base::release_all(); }

// Lets one object go. An object that changed its Tcl type meanwhile gets
// its native type back first, so freeing it also clears its cache entries.
void letGo(const held_object &record) {
  Tcl_Obj *obj = record.obj;
  if (record.type && obj->typePtr != record.type && obj->refCount <= 1)
    detail::SetTclObjTypeInfo(obj, record.type, record.info);
  Tcl_DecrRefCount(obj);
}

// Freeing an object may run code that reaches the caches, so the objects
// are let go only once the set is consistent again.
std::size_t letGoAll(const std::vector<held_object> &released) {
  for (const held_object &record : released)
    letGo(record);
  return released.size();
}

// Takes out the unused objects in [from, end), walking back so that the
// object moved into a freed place has been looked at already.
void takeUnusedFrom(held_set &set, std::size_t from, std::vector<held_object> &released) {
  for (std::size_t i = set.objects.size(); i-- > from;)
    if (unused(set.objects[i]))
      released.push_back(set.take(i));
}

void fullPass(held_set &set, std::vector<held_object> &released) {
  takeUnusedFrom(set, 0, released);
  set.young = set.objects.size();
  set.cursor = 0;
  set.afterFullPass = set.objects.size();
}

} // namespace

bool native_cache_base::is_alive(Tcl_Obj *obj) { return obj && held().index.count(obj) != 0; }

void native_cache_base::incr_refcount(Tcl_Obj *obj) {
  static bool exitHandler = false;
  if (!exitHandler) {
    exitHandler = true;
    Tcl_CreateExitHandler(releaseAtExit, nullptr);
  }
  if (!obj)
    return;
  held_set &set = held();
  if (!set.index.emplace(obj, set.objects.size()).second)
    return;
  set.objects.push_back(held_object{obj, nullptr, nullptr});
  Tcl_IncrRefCount(obj);
}

void native_cache_base::note_type(Tcl_Obj *obj, const Tcl_ObjType *type, const detail::itcltypeinfo *info) {
  held_set &set = held();
  auto found = set.index.find(obj);
  if (found != set.index.end())
    set.objects[found->second] = held_object{obj, type, info};
}

const detail::itcltypeinfo *native_cache_base::cached_type_info(Tcl_Obj *obj) {
  const held_set &set = held();
  auto found = set.index.find(obj);
  return found == set.index.end() ? nullptr : set.objects[found->second].info;
}

std::size_t native_cache_base::release_unused() {
  std::vector<held_object> released;
  fullPass(held(), released);
  return letGoAll(released);
}

std::size_t native_cache_base::release_unused_step() {
  held_set &set = held();
  std::vector<held_object> released;
  if (set.objects.size() >= 2 * std::max(set.afterFullPass, sweep_per_step)) {
    fullPass(set, released);
    return letGoAll(released);
  }
  // The young ones: each is looked at once here, then counts as older.
  takeUnusedFrom(set, set.young, released);
  set.young = set.objects.size();
  // A slice of the older ones, going round.
  const std::size_t budget = std::min(sweep_per_step, set.objects.size());
  for (std::size_t looked = 0; looked < budget && !set.objects.empty(); ++looked) {
    if (set.cursor >= set.objects.size())
      set.cursor = 0;
    if (unused(set.objects[set.cursor]))
      released.push_back(set.take(set.cursor)); // the last object moves here: look at it next
    else
      ++set.cursor;
  }
  set.young = set.objects.size();
  return letGoAll(released);
}

void native_cache_base::release_all() {
  held_set all;
  std::swap(all, held());
  for (const held_object &record : all.objects)
    letGo(record);
}

std::size_t native_cache_base::held_count() { return held().objects.size(); }

} // namespace tcltasks
} // namespace brx
