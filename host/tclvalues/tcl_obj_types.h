// The framework's Tcl object types: every Tcl object that stands for a
// native value (a model object or a collection) carries one of them. The
// internal representation holds the object's type information (ptr1) and,
// for collections, the collection itself (ptr2, one reference).
#pragma once

#include "itcltypeinfo.h"

#include <tcl.h>

namespace brx {
namespace tcltasks {
namespace detail {

class collection_wrapper_base;

// Gives obj the type and type information. The string form is kept; an
// internal representation of another type is freed first; a collection the
// object carries stays with it.
void SetTclObjTypeInfo(Tcl_Obj *obj, const Tcl_ObjType *type, const itcltypeinfo *info);
// The object's type information, or null when it holds none of ours.
const itcltypeinfo *GetTclTypeInfo(Tcl_Obj *obj);
// True for the types of native values (single objects and collections).
bool is_native_type(const Tcl_ObjType *type);

// Procedures of the native object types.
void FreeInternalRepProc(Tcl_Obj *obj);
void InvalidStringRepProc(Tcl_Obj *obj);

// Payload access for collection types.
collection_wrapper_base *collection_of(Tcl_Obj *obj);
void set_collection_of(Tcl_Obj *obj, collection_wrapper_base *collection);

} // namespace detail
} // namespace tcltasks
} // namespace brx
