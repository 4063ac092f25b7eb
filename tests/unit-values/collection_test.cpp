// Collections in C++: lifetime through handles and Tcl objects, string
// forms that fail, option values, and the vector iterator.
#include "TclFixture.h"

#include "HSTFwdSTLIter.h"
#include "TclObjRef.h"
#include "tcl_value_semantic.h"

#include <memory>
#include <stdexcept>

using namespace brx::tcltasks;

namespace {

using Strings = tcl_collection<HSTVector<std::string>>;
using Widgets = tcl_collection<HSTVector<Widget *>>;

// It exists only to have a string form that throws.
struct Thrower {};

} // namespace

namespace brx {
namespace tcltasks {
namespace detail {
template <> class tclany_holder<Thrower> : public tclany_iholder {
public:
  // Thrower has no state, so the argument is dropped and clone() can simply start from a new one.
  explicit tclany_holder(const Thrower &) {}
  const std::type_info &type() const override { return typeid(Thrower); }
  tclany_iholder *clone() const override { return new tclany_holder(Thrower()); }
  Tcl_Obj *to_tclobj() const override { return nullptr; }
  // FailingStringFormBecomesTheErrorText expects exactly this message as the object's text.
  std::string to_string() const override { throw std::runtime_error("no text for you"); }
};
} // namespace detail
} // namespace tcltasks
} // namespace brx

namespace {

class Collections : public TclFixture {};

TEST_F(Collections, HandlesAndTclObjectsShareOneCollection) {
  Strings a = Strings::create();
  a.container().push_back("x");
  EXPECT_EQ(a.base()->ref_count(), 1);
  {
    Strings b = a;
    EXPECT_EQ(a.base()->ref_count(), 2);
    b.container().push_back("y");
  }
  EXPECT_EQ(a.base()->ref_count(), 1);
  // The Tcl object takes a reference of its own, which raises the count from 1 to 2.
  TclObjRef obj(detail::collection_to_tclobj(a));
  EXPECT_EQ(a.base()->ref_count(), 2) << "the carrier holds its own reference";
  // This gives up the handle's reference. The collection now lives only through the Tcl object,
  // and its text and elements must still be reachable.
  a = Strings();
  EXPECT_STREQ(Tcl_GetString(obj.get()), "x y") << "the Tcl object keeps the collection alive";
  Strings back;
  detail::t2n(back, interp, obj.get());
  EXPECT_EQ(back.container().size(), 2u);
}

// container() creates the collection when the handle has none, so the order of the checks matters:
// the handle tests false before that call and true after it.
TEST_F(Collections, EmptyHandleMakesItsCollectionOnDemand) {
  Strings empty;
  EXPECT_FALSE(empty);
  EXPECT_TRUE(empty.container().empty());
  EXPECT_TRUE(empty);
}

TEST_F(Collections, ObjectWithoutCollectionShowsXcol) {
  Tcl_Obj *obj = Tcl_NewObj();
  TclObjRef keep(obj);
  // Without its string the object must ask its type for one. Both pointers are set to null below,
  // so the type finds no collection and answers with a fixed text.
  Tcl_InvalidateStringRep(obj);
  obj->typePtr = native_wrapper_base<Strings, tcltypes::tclcoll>::get_type_obj();
  obj->internalRep.twoPtrValue.ptr1 = nullptr;
  obj->internalRep.twoPtrValue.ptr2 = nullptr;
  EXPECT_STREQ(Tcl_GetString(obj), "_xcol");
}

// Tcl asks for a string form through a callback that cannot report an error, so an exception from
// an element must be caught there. Its message becomes the text.
TEST_F(Collections, FailingStringFormBecomesTheErrorText) {
  using Untyped = tcl_collection<HSTVector<tclany>>;
  Untyped u = Untyped::create();
  u.container().push_back(tclany(Thrower()));
  TclObjRef obj(detail::collection_to_tclobj(u));
  EXPECT_STREQ(Tcl_GetString(obj.get()), "no text for you");
}

TEST_F(Collections, SortComparesDisplayTextsAsBytes) {
  Widget w{"w"}, w1{"w1"}, w10{"w10"}, w2{"w2"};
  Widgets c = Widgets::create();
  // The collection holds plain pointers to the local widgets, and the sort must go by their names,
  // not their addresses. Compared byte by byte, w10 comes before w2 because 1 sorts before 2; the
  // digits are not read as numbers.
  c.container() = {&w2, &w10, &w, &w1};
  c.base()->sort();
  EXPECT_EQ(c.base()->string_rep(), "w w1 w10 w2");
}

TEST_F(Collections, DefaultFromText) {
  tcl_value_semantic<Strings, tcltypes::tclcoll> semantic;
  Strings star;
  // The star is stored as an ordinary element and is not expanded.
  detail::collection_from_text(star, semantic, "*");
  ASSERT_EQ(star.container().size(), 1u);
  EXPECT_EQ(star.container()[0], "*");
  Strings words;
  detail::collection_from_text(words, semantic, "a b");
  EXPECT_EQ(words.container().size(), 1u) << "a text is one element, blanks and all";
}

TEST_F(Collections, RepeatedOptionValues) {
  tcl_value_semantic<Strings, tcltypes::tclcoll> composing;
  tcl_value_semantic<Strings, tcltypes::tclcoll> replacing;
  // Composing is the default, as the other semantic shows by merging without being told to.
  replacing.composing(false);
  auto value = [](std::initializer_list<const char *> items) {
    Strings s = Strings::create();
    for (const char *i : items)
      s.container().push_back(i);
    // Each value gets a context, so that its absence after the merge means something.
    s.base()->set_collection_context(HTCCollectionContextMgr::instance().createListCollectionContext());
    return s;
  };
  boost::any merged, replaced;
  // The first value goes into an empty any; the second is appended to it, which keeps the order a,
  // b, c.
  detail::assign_collection_value(value({"a"}), merged, composing);
  detail::assign_collection_value(value({"b", "c"}), merged, composing);
  const Strings &m = boost::any_cast<const Strings &>(merged);
  EXPECT_EQ(m.get()->items(), (HSTVector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(m.base()->get_collection_context(), nullptr) << "a merged value loses its context";

  // Without composing the later value takes the place of the earlier one, so only b remains.
  detail::assign_collection_value(value({"a"}), replaced, replacing);
  detail::assign_collection_value(value({"b"}), replaced, replacing);
  EXPECT_EQ(boost::any_cast<const Strings &>(replaced).get()->items(), (HSTVector<std::string>{"b"}));
}

TEST(VectorIterator, WalksTheRangeOnce) {
  HSTVector<std::string> names{"a.c", "b.c", "c.c"};
  // The walk starts at the second element. The iterator refers into names, so the vector must
  // outlive it and stay unchanged meanwhile.
  std::unique_ptr<HSTFwdIter<std::string>> it(
      new HSTFwdSTLIter<HSTVector<std::string>::const_iterator>(names.begin() + 1, names.end()));
  std::vector<std::string> seen;
  while (it->more())
    seen.push_back(it->next());
  EXPECT_EQ(seen, (std::vector<std::string>{"b.c", "c.c"}));
  // With equal ends more() is false from the start, and next() must not be called.
  HSTFwdSTLIter<HSTVector<std::string>::const_iterator> none(names.end(), names.end());
  EXPECT_FALSE(none.more());
}

} // namespace
