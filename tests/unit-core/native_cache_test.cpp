#include "native_cache.h"
#include "tcl_obj_types.h"
#include "value_holders.h"

#include <tcl.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace brx::tcltasks;

struct Model {};

struct RecordingInfo : detail::itcltypeinfo {
  const std::type_info &type() const override { return typeid(Model *); }
  tclany to_tclany(Tcl_Interp *, Tcl_Obj *) const override { return tclany(); }
  void remove_from_native_cache(Tcl_Obj *obj) const override { removed.push_back(obj); }
  void shimmer(Tcl_Obj *obj) const override { shimmered.push_back(obj); }
  mutable std::vector<Tcl_Obj *> removed;
  mutable std::vector<Tcl_Obj *> shimmered;
};

// Tcl objects need an initialised Tcl library.
class NativeCache : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    Tcl_FindExecutable(nullptr);
    interp = Tcl_CreateInterp();
  }
  static void TearDownTestSuite() { Tcl_DeleteInterp(interp); }
  static Tcl_Interp *interp;
};
Tcl_Interp *NativeCache::interp = nullptr;

const Tcl_ObjType *modelType() {
  static Tcl_ObjType type = {"pelgar:5Model", detail::FreeInternalRepProc, nullptr, detail::InvalidStringRepProc,
                             nullptr};
  return &type;
}

TEST_F(NativeCache, FreedObjectLeavesTheCache) {
  RecordingInfo info;
  Tcl_Obj *obj = Tcl_NewStringObj("m1", -1);
  Tcl_IncrRefCount(obj);
  detail::SetTclObjTypeInfo(obj, modelType(), &info);
  EXPECT_EQ(detail::GetTclTypeInfo(obj), &info);
  EXPECT_FALSE(native_cache_base::is_alive(obj)) << "only objects the cache holds count";
  EXPECT_STREQ(Tcl_GetString(obj), "m1") << "the text survives the new type";
  Tcl_DecrRefCount(obj);
  EXPECT_EQ(info.removed, std::vector<Tcl_Obj *>{obj});
  EXPECT_TRUE(info.shimmered.empty());
}

TEST_F(NativeCache, RetypedObjectIsNoLongerAlive) {
  RecordingInfo info;
  Tcl_Obj *obj = Tcl_NewStringObj("12", -1);
  Tcl_IncrRefCount(obj);
  detail::SetTclObjTypeInfo(obj, modelType(), &info);
  int value = 0;
  ASSERT_EQ(Tcl_GetIntFromObj(nullptr, obj, &value), TCL_OK);
  EXPECT_EQ(info.shimmered, std::vector<Tcl_Obj *>{obj});
  EXPECT_FALSE(native_cache_base::is_alive(obj));
  EXPECT_EQ(detail::GetTclTypeInfo(obj), nullptr);
  Tcl_DecrRefCount(obj);
  EXPECT_TRUE(info.removed.empty()) << "no longer ours when freed";
}

TEST_F(NativeCache, ReferencesAreGivenBackOnceUnused) {
  Tcl_Obj *obj = Tcl_NewStringObj("x", -1);
  Tcl_IncrRefCount(obj);
  native_cache_base::incr_refcount(obj);
  EXPECT_EQ(obj->refCount, 2);
  EXPECT_TRUE(native_cache_base::is_alive(obj));
  EXPECT_EQ(native_cache_base::release_unused(), 0u) << "still held elsewhere";
  EXPECT_EQ(obj->refCount, 2);
  Tcl_DecrRefCount(obj);
  EXPECT_EQ(native_cache_base::release_unused(), 1u);
}

TEST_F(NativeCache, HeldObjectKeepsItsTypeInfoThroughARetype) {
  RecordingInfo info;
  Tcl_Obj *held = Tcl_NewStringObj("7", -1);
  Tcl_IncrRefCount(held);
  native_cache_base::incr_refcount(held);
  detail::SetTclObjTypeInfo(held, modelType(), &info);
  Tcl_Obj *other = Tcl_NewStringObj("7", -1);
  Tcl_IncrRefCount(other);
  detail::SetTclObjTypeInfo(other, modelType(), &info);
  int value = 0;
  ASSERT_EQ(Tcl_GetIntFromObj(nullptr, held, &value), TCL_OK);
  EXPECT_EQ(detail::GetTclTypeInfo(held), nullptr) << "an integer now";
  EXPECT_EQ(native_cache_base::cached_type_info(held), &info) << "the cache still knows it";
  EXPECT_EQ(native_cache_base::cached_type_info(other), nullptr) << "typed, but no cache handed it out";
  Tcl_DecrRefCount(other);
  Tcl_DecrRefCount(held);
  EXPECT_EQ(native_cache_base::release_unused(), 1u);
  EXPECT_EQ(native_cache_base::cached_type_info(held), nullptr);
}

TEST_F(NativeCache, MapsPerType) {
  Model a;
  Tcl_Obj *o = Tcl_NewObj();
  native_cache<Model *>::get_t2n_cache()[o] = {&a, 0};
  native_cache<Model *>::get_n2t_cache().emplace(&a, o);
  EXPECT_EQ(native_cache<Model *>::get_t2n_cache().at(o).object, &a);
  EXPECT_EQ(native_cache<const Model *>::get_t2n_cache().size(), 0u);
  native_cache<Model *>::get_t2n_cache().clear();
  native_cache<Model *>::get_n2t_cache().clear();
  Tcl_DecrRefCount((Tcl_IncrRefCount(o), o));
}

TEST(TclAny, EmptyAndBadCast) {
  tclany a;
  EXPECT_TRUE(a.empty());
  EXPECT_THROW(any_cast<int>(a), bad_tclany_cast);
  EXPECT_STREQ(bad_tclany_cast().what(),
               "brx::tcltasks::bad_tclany_cast: failed conversion using brx::tcltasks::any_cast");
}

} // namespace
