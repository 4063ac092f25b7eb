// The reference-counted base of every collection: its count, its cached
// plain Tcl list, the Tcl object that carries it, and its context.
#pragma once

#include "HTCICollectionContext.h"
#include "tclany.h"

#include <boost/any.hpp>

#include <tcl.h>

#include <cstddef>
#include <memory>
#include <string>
#include <typeinfo>

namespace brx {
namespace tcltasks {
namespace detail {

class collection_wrapper_base {
public:
  using context_ptr = std::shared_ptr<HTCICollectionContext>;

  collection_wrapper_base() = default;
  // A copy starts with no references, no cached list and no carrier; it
  // shares the context.
  collection_wrapper_base(const collection_wrapper_base &other) : context_(other.context_) {}
  collection_wrapper_base &operator=(const collection_wrapper_base &) = delete;
  virtual ~collection_wrapper_base();

  void incr_ref() { ++refs_; }
  // Destroys the collection when the last reference goes.
  void decr_ref();
  int ref_count() const { return refs_; }

  // Drops the cached list and the carrier's string form after the elements
  // changed.
  void invalidate_tcllist();
  // A plain Tcl list of the elements' Tcl objects, cached until the next
  // change; the collection keeps a reference, callers take their own.
  Tcl_Obj *get_collection_as_tcllist();
  // The Tcl object that carries this collection (reference count 0 when
  // new); the same object while it still carries it.
  Tcl_Obj *get_tclobj();
  void forget_carrier(Tcl_Obj *obj);

  const context_ptr &get_collection_context() const { return context_; }
  void set_collection_context(context_ptr ctx) { context_ = std::move(ctx); }
  void clear_collection_context() { context_.reset(); }

  virtual collection_wrapper_base *clone() const = 0;
  virtual collection_wrapper_base *clone_range(std::size_t first, std::size_t last) const = 0;
  virtual const std::type_info &element_type() const = 0;
  virtual std::size_t size() const = 0;
  virtual boost::any get_any(std::size_t index) const = 0;
  virtual tclany get_tclany(std::size_t index) const = 0;
  virtual std::string element_string(std::size_t index) const = 0;
  virtual Tcl_Obj *element_tclobj(std::size_t index) const = 0;
  virtual void append_collection(const collection_wrapper_base *other) = 0;
  virtual void append(Tcl_Interp *interp, Tcl_Obj *value) = 0;
  virtual void set(Tcl_Interp *interp, Tcl_Obj *value, std::size_t index) = 0;
  virtual void insert(Tcl_Interp *interp, Tcl_Obj *value, std::size_t index) = 0;
  virtual void erase(std::size_t index) = 0;
  virtual void reverse() = 0;
  virtual void sort() = 0;
  virtual void shrink_to_fit() = 0;
  virtual void unique() = 0;
  virtual std::string string_rep() const = 0;

private:
  int refs_ = 0;
  Tcl_Obj *list_ = nullptr;
  Tcl_Obj *carrier_ = nullptr;
  context_ptr context_;
};

// The collection a Tcl object carries, or null.
collection_wrapper_base *get_collection(Tcl_Obj *obj);
Tcl_Obj *get_tclobj(collection_wrapper_base *collection);
// True when obj currently holds a Tcl list.
bool is_list_type(Tcl_Obj *obj);
// Stores text as obj's string form (obj has none).
void set_collection_tcl_string_rep(Tcl_Obj *obj, const std::string &text);
// Duplicate procedure of collection types: the copy shares the collection.
void duplicate_collection_tclobj(Tcl_Obj *src, Tcl_Obj *dup);
// Forwarded by the type information of collections. The carried collection
// is released by the free procedure itself, so these have nothing to add.
void shimmer(Tcl_Obj *obj);
void remove_from_native_cache(Tcl_Obj *obj);

} // namespace detail
} // namespace tcltasks
} // namespace brx
