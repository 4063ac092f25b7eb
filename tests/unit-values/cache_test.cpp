// The native caches: one Tcl object per live object, entries of an earlier
// solution, and removal of exactly the Tcl object that goes.
#include "TclFixture.h"

#include "TclObjRef.h"

using namespace brx::tcltasks;

namespace {

using Cache = native_cache<Widget *>;

// The caches are static and shared by all tests, so each test must leave them empty for the next
// one.
class NativeCache : public TclFixture {
protected:
  void TearDown() override {
    // The base class releases unused entries here, and the test's own TclObjRef variables are
    // already gone by then. Only after this call must the caches be empty.
    TclFixture::TearDown();
    EXPECT_TRUE(Cache::t2n_instance().empty()) << "entries outlived their Tcl objects";
    EXPECT_TRUE(Cache::n2t_instance().empty());
  }
  Widget w{"w1"};
};

TEST_F(NativeCache, SameObjectWhileHeldThenANewOne) {
  TclObjRef first(detail::n2t(&w));
  EXPECT_EQ(detail::n2t(&w), first.get());
  EXPECT_STREQ(first.get()->typePtr->name, "pelgar:6Widget");
  EXPECT_EQ(detail::t2n<Widget *>(first.get()), &w);
  first.reset();
  // Dropping the last outside reference does not remove the entry by itself; this call does, and
  // returns how many it released.
  EXPECT_EQ(native_cache_base::release_unused(), 1u);
  EXPECT_TRUE(Cache::t2n_instance().empty());
  TclObjRef second(detail::n2t(&w));
  EXPECT_STREQ(Tcl_GetString(second.get()), "w1");
}

TEST_F(NativeCache, EarlierSolutionIsRefusedAndReplaced) {
  TclObjRef old(detail::n2t(&w));
  // The epoch is static and stays raised for later tests, which only need it to be steady while
  // they run.
  ++widgetEpoch();
  EXPECT_THROW(detail::t2n<Widget *>(old.get()), HTCErrors::type_error);
  TclObjRef fresh(detail::n2t(&w));
  EXPECT_NE(fresh.get(), old.get()) << "a stale entry is never handed out again";
  // One widget can have several entries, the stale one and the fresh one, until the stale Tcl
  // object is removed.
  EXPECT_EQ(Cache::n2t_instance().count(&w), 2u);

  // Dropping one Tcl object removes only its own entries.
  Cache::remove(old.get());
  EXPECT_EQ(Cache::n2t_instance().count(&w), 1u);
  EXPECT_EQ(Cache::n2t_instance().find(&w)->second, fresh.get());
  EXPECT_EQ(detail::t2n<Widget *>(fresh.get()), &w);
  Cache::remove(old.get()); // not there any more: nothing happens
  EXPECT_EQ(Cache::t2n_instance().size(), 1u);
}

TEST_F(NativeCache, TextOfAnotherObjectIsNotTheObject) {
  TclObjRef held(detail::n2t(&w));
  // The same text in another Tcl object does not count, because a widget is recognised by the Tcl
  // object that stands for it.
  TclObjRef copy(Tcl_NewStringObj("w1", -1));
  EXPECT_THROW(detail::t2n<Widget *>(copy.get()), HTCErrors::type_error);
}

TEST_F(NativeCache, ShimmeredObjectStillLeavesTheCache) {
  TclObjRef held(detail::n2t(&w));
  int length = 0;
  // Asking for the list length makes Tcl replace the widget's internal form with a list. t2n()
  // then finds the widget through the cache and puts the type back.
  ASSERT_EQ(Tcl_ListObjLength(interp, held.get(), &length), TCL_OK);
  EXPECT_EQ(detail::GetTclTypeInfo(held.get()), nullptr);
  EXPECT_EQ(detail::t2n<Widget *>(held.get()), &w) << "the cache still knows the object";
  EXPECT_NE(detail::GetTclTypeInfo(held.get()), nullptr);
  // The object is turned into a list again so that it is released without its widget type;
  // TearDown checks that its entries went too.
  ASSERT_EQ(Tcl_ListObjLength(interp, held.get(), &length), TCL_OK);
  held.reset();
  native_cache_base::release_unused();
}

TEST_F(NativeCache, DuplicateIsNotCached) {
  TclObjRef held(detail::n2t(&w));
  // The duplicate is a new Tcl object unknown to the cache. Freeing it must leave the original's
  // entry in place.
  TclObjRef dup(Tcl_DuplicateObj(held.get()));
  EXPECT_THROW(detail::t2n<Widget *>(dup.get()), HTCErrors::type_error);
  dup.reset();
  EXPECT_EQ(Cache::t2n_instance().size(), 1u);
}

TEST(TclAny, CopiesCastsAndTexts) {
  tclany empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.to_tclobj(), nullptr);
  tclany text(std::string("abc"));
  tclany copy = text;
  EXPECT_NE(copy.holder(), text.holder()) << "a copy clones its holder";
  EXPECT_EQ(any_cast<std::string>(copy), "abc");
  // Given a pointer, any_cast answers a wrong type with null; given the value, it throws, as
  // below.
  EXPECT_EQ(any_cast<int>(&copy), nullptr);
  try {
    any_cast<int>(copy);
    FAIL() << "no exception";
  } catch (const bad_tclany_cast &e) {
    EXPECT_STREQ(e.what(), "brx::tcltasks::bad_tclany_cast: failed conversion using "
                           "brx::tcltasks::any_cast");
  }
  EXPECT_EQ(tclany(true).to_string(), "1");
  EXPECT_EQ(tclany(42).to_string(), "42");
}

} // namespace
