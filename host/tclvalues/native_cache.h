// The native caches: per native type, a map from each Tcl object handed out
// to the model object it stands for, and a multimap back. The cache holds a
// reference on every Tcl object it hands out, so a key never dangles; the
// references of objects nobody else holds any more are given back at safe
// points between commands (release_unused_step before each command, at a
// cost that does not grow with the number of objects held).
//
// Every entry records the model epoch (which solution was open) it was made
// in, so an entry of an earlier solution is told apart and refused instead
// of followed.
#pragma once

#include "itcltypeinfo.h"

#include <boost/functional/hash.hpp>

#include <tcl.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace brx {
namespace tcltasks {

class native_cache_base {
public:
  // True while the cache holds its reference on obj.
  static bool is_alive(Tcl_Obj *obj);
  // Takes the cache's reference on obj (once per object).
  static void incr_refcount(Tcl_Obj *obj);
  // Records the type obj should carry when the cache lets it go, so an object
  // that changed its Tcl type meanwhile still leaves its cache on release.
  static void note_type(Tcl_Obj *obj, const Tcl_ObjType *type, const detail::itcltypeinfo *info);
  // The type information of obj when one of the native caches handed it
  // out, whatever Tcl type it has now (a list after llength, say); null for
  // any other Tcl object. Converting through it applies the cache's own
  // checks, as for an object that kept its type.
  static const detail::itcltypeinfo *cached_type_info(Tcl_Obj *obj);
  // Gives back the reference on every object only the cache still holds;
  // returns how many were released. Call only between commands: an object
  // handed out in the current command may not have been stored yet.
  static std::size_t release_unused();
  // The same at a bounded cost per call, for the task manager before each
  // command: it looks at every object taken since the last call (most are
  // dropped soon) and at the next sweep_per_step older ones in turn, so an
  // unused object is given back within held_count() / sweep_per_step calls;
  // and it looks at all of them once the number held has doubled since that
  // was last done, so what is held stays within twice what is in use.
  // Returns how many were released.
  static std::size_t release_unused_step();
  static constexpr std::size_t sweep_per_step = 64;
  // Gives back every reference (process exit).
  static void release_all();
  static std::size_t held_count();
};

template <class T> class native_cache : public native_cache_base {
public:
  struct entry {
    T object;
    std::uint64_t epoch;
  };
  using t2n_map = std::unordered_map<Tcl_Obj *, entry, boost::hash<Tcl_Obj *>>;
  using n2t_map = std::unordered_multimap<T, Tcl_Obj *, boost::hash<T>>;

  static t2n_map &get_t2n_cache() {
    static t2n_map map;
    return map;
  }
  static n2t_map &get_n2t_cache() {
    static n2t_map map;
    return map;
  }
  static t2n_map &t2n_instance() {
    static t2n_map &map = get_t2n_cache();
    return map;
  }
  static n2t_map &n2t_instance() {
    static n2t_map &map = get_n2t_cache();
    return map;
  }

  // Drops obj from both maps; other Tcl objects of the same model object stay.
  static void remove(Tcl_Obj *obj) {
    auto &t2n = t2n_instance();
    auto found = t2n.find(obj);
    if (found == t2n.end())
      return;
    T object = found->second.object;
    t2n.erase(found);
    auto &n2t = n2t_instance();
    auto range = n2t.equal_range(object);
    for (auto it = range.first; it != range.second; ++it) {
      if (it->second == obj) {
        n2t.erase(it);
        break;
      }
    }
  }
};

} // namespace tcltasks
} // namespace brx
