#include "HCPPropertyObjects.h"

#include "HTCErrors.h"
#include "HTCTclEncoding.h"
#include "TclObjRef.h"
#include "collection_wrapper_base.h"
#include "native_cache.h"
#include "tcl_collection.h"
#include "tcl_obj_types.h"

namespace {

using brx::tcltasks::tclany;

// Deeper nesting than this is refused rather than followed down the stack.
constexpr unsigned kMaxDepth = 1000;

void collect(Tcl_Interp *interp, Tcl_Obj *value, std::vector<tclany> &out, unsigned depth) {
  namespace d = brx::tcltasks::detail;
  if (depth > kMaxDepth)
    throw HTCErrors::type_error("list nesting is deeper than " + std::to_string(kMaxDepth) + " levels");
  // An object a native cache handed out stays that object when Tcl has
  // changed its type meanwhile (llength makes it a list): the caches are
  // asked before the value's type is.
  if (const d::itcltypeinfo *info = brx::tcltasks::native_cache_base::cached_type_info(value)) {
    out.push_back(info->to_tclany(interp, value));
    return;
  }
  if (d::collection_wrapper_base *collection = d::get_collection(value)) {
    collection->incr_ref();
    try {
      const std::size_t count = collection->size();
      for (std::size_t i = 0; i < count; ++i) {
        // Through the element's Tcl object, so the cache checks that it
        // still belongs to the open solution, as for a single object.
        TclObjRef element(collection->element_tclobj(i));
        const d::itcltypeinfo *info = d::GetTclTypeInfo(element.get());
        out.push_back(info ? info->to_tclany(interp, element.get()) : collection->get_tclany(i));
      }
    } catch (...) {
      collection->decr_ref();
      throw;
    }
    collection->decr_ref();
    return;
  }
  if (const d::itcltypeinfo *info = d::GetTclTypeInfo(value)) {
    out.push_back(info->to_tclany(interp, value));
    return;
  }
  if (d::is_list_type(value)) {
    TclObjRef keep(value);
    int count = 0;
    Tcl_Obj **elements = nullptr;
    if (Tcl_ListObjGetElements(nullptr, value, &count, &elements) != TCL_OK)
      throw HTCErrors::type_error("'" + d::tclobj_to_string(value) + "' is not a list");
    // The elements may shimmer while converted: keep a copy of the array.
    std::vector<TclObjRef> items(elements, elements + count);
    for (const TclObjRef &item : items)
      collect(interp, item.get(), out, depth + 1);
    return;
  }
  const std::string text = d::tclobj_to_string(value);
  // An empty result (no object found) is an empty list.
  if (text.find_first_not_of(" \t\n") == std::string::npos)
    return;
  throw HTCErrors::type_error("'" + text + "' is not an object");
}

} // namespace

namespace HCPPropertyObjects {

std::vector<tclany> fromTcl(Tcl_Interp *interp, Tcl_Obj *value) {
  std::vector<tclany> objects;
  collect(interp, value, objects, 0);
  return objects;
}

HCPProperty::ObjectCollection toCollection(const std::vector<tclany> &objects) {
  HCPProperty::ObjectCollection collection = HCPProperty::ObjectCollection::create();
  collection.container().assign(objects.begin(), objects.end());
  return collection;
}

std::string describe(const std::vector<tclany> &objects) {
  constexpr std::size_t shown = 3;
  std::string text;
  for (std::size_t i = 0; i < objects.size() && i < shown; ++i) {
    if (i)
      text += ", ";
    text += "'" + objects[i].to_string() + "'";
  }
  if (objects.size() > shown)
    text += " and " + std::to_string(objects.size() - shown) + " more";
  return text;
}

} // namespace HCPPropertyObjects
