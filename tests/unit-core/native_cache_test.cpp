/*
 * Checks how Tcl objects and the native cache follow one another through typing, retyping, release
 * and freeing. A RecordingInfo serves as the type info, and the type from modelType() routes Tcl's
 * free hook to it, so a test can tell a freed object from a retyped one. The held objects and
 * per-type maps are shared by all tests in the process, so tests empty them again, and those that
 * read held_count() begin with release_unused(). New Tcl objects start with zero references, and
 * the expected counts follow from who has added one.
 */
#include "native_cache.h"
#include "tcl_obj_types.h"
#include "value_holders.h"

#include <tcl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace brx::tcltasks;

struct Model {};

// The overrides are const, hence the mutable lists. An instance must outlive the objects typed
// with it, because freeing or retyping one calls back through the stored pointer.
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
  // Tcl_FindExecutable comes first because it initialises the library that interpreters and
  // objects both need.
  static void SetUpTestSuite() {
    Tcl_FindExecutable(nullptr);
    interp = Tcl_CreateInterp();
  }
  static void TearDownTestSuite() { Tcl_DeleteInterp(interp); }
  static Tcl_Interp *interp;
};
Tcl_Interp *NativeCache::interp = nullptr;

const Tcl_ObjType *modelType() {
  // Static, so the address stays valid for as long as an object points at it. The one free hook
  // runs both when an object is freed and when it is retyped.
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
  // Drops the last reference, so Tcl frees the object and runs the free hook, which must report a
  // removal and not a retype.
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
  // Reading "12" as an integer replaces the internal form, so the free hook runs while the object
  // itself lives on, which must count as a shimmer.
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
  // The test owns one reference and the cache adds the second. The cache may give its own back
  // once it is the last one left.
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
  // This reference is what sets held apart from other: both get the same type and info, but the
  // cache remembers the info just for the object it holds.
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

// Objects held elsewhere, each with one reference of its own besides the
// cache's.
std::vector<Tcl_Obj *> heldObjects(std::size_t n) {
  std::vector<Tcl_Obj *> objs;
  for (std::size_t i = 0; i < n; ++i) {
    Tcl_Obj *obj = Tcl_NewStringObj("x", -1);
    Tcl_IncrRefCount(obj);
    native_cache_base::incr_refcount(obj);
    objs.push_back(obj);
  }
  return objs;
}

// Leaves the cache's reference as the last one. The list is cleared because a later release frees
// the objects and the pointers would dangle.
void dropAll(std::vector<Tcl_Obj *> &objs) {
  for (Tcl_Obj *obj : objs)
    Tcl_DecrRefCount(obj);
  objs.clear();
}

TEST_F(NativeCache, StepGivesBackATemporaryAtTheNextStep) {
  native_cache_base::release_unused();
  std::vector<Tcl_Obj *> kept = heldObjects(3);
  // The new object has zero references, so the cache's becomes its sole one and the next step
  // frees it, while the three kept objects stay.
  native_cache_base::incr_refcount(Tcl_NewStringObj("temporary", -1));
  EXPECT_EQ(native_cache_base::release_unused_step(), 1u);
  EXPECT_EQ(native_cache_base::held_count(), 3u);
  dropAll(kept);
  EXPECT_EQ(native_cache_base::release_unused(), 3u);
}

// Objects that were in use for a while and then dropped all go back, the
// sweep taking a bounded slice per step.
TEST_F(NativeCache, StepGivesBackOlderObjectsWithinOneSweep) {
  for (std::size_t n : {std::size_t(10), std::size_t(1000), std::size_t(5000)}) {
    native_cache_base::release_unused();
    std::vector<Tcl_Obj *> objs = heldObjects(n);
    EXPECT_EQ(native_cache_base::release_unused_step(), 0u) << n;
    dropAll(objs);
    // Whole slices in n, plus one step for the remainder.
    const std::size_t sweeps = n / native_cache_base::sweep_per_step + 1;
    std::size_t steps = 0;
    std::size_t released = 0;
    // The loop may go one step past the limit, so a sweep that is too slow ends and fails the
    // check below instead of running on.
    while (native_cache_base::held_count() > 0 && steps <= sweeps) {
      released += native_cache_base::release_unused_step();
      ++steps;
    }
    EXPECT_EQ(released, n) << n;
    EXPECT_LE(steps, sweeps) << n;
  }
}

// A loop whose every step takes a batch that survives the next step and is
// dropped after it: what the caches hold stays within a few batches.
TEST_F(NativeCache, HeldObjectsStayWithinAFewBatches) {
  native_cache_base::release_unused();
  const std::size_t batch = 300;
  std::vector<Tcl_Obj *> previous;
  std::size_t most = 0;
  for (int step = 0; step < 500; ++step) {
    std::vector<Tcl_Obj *> current = heldObjects(batch);
    dropAll(previous);
    native_cache_base::release_unused_step();
    most = std::max(most, native_cache_base::held_count());
    previous.swap(current);
  }
  // 500 steps of 300 objects make 150000 in all, against a bound of 1200.
  EXPECT_LE(most, 4 * batch);
  dropAll(previous);
  native_cache_base::release_unused();
  EXPECT_EQ(native_cache_base::held_count(), 0u);
}

TEST_F(NativeCache, MapsPerType) {
  Model a;
  Tcl_Obj *o = Tcl_NewObj();
  native_cache<Model *>::get_t2n_cache()[o] = {&a, 0};
  native_cache<Model *>::get_n2t_cache().emplace(&a, o);
  EXPECT_EQ(native_cache<Model *>::get_t2n_cache().at(o).object, &a);
  EXPECT_EQ(native_cache<const Model *>::get_t2n_cache().size(), 0u);
  // The maps outlive this test while a is on its stack, so the entries go before a and o do.
  native_cache<Model *>::get_t2n_cache().clear();
  native_cache<Model *>::get_n2t_cache().clear();
  // The object still has zero references; the comma expression raises that to one so that the drop
  // frees it.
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
