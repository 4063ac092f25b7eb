// What value semantics report to the option table and the help text, and
// how defaults are applied.
#include "TclFixture.h"

#include "tcl_value_semantic.h"

#include <functional>
#include <memory>

using namespace brx::tcltasks;

namespace {

using Strings = tcl_collection<HSTVector<std::string>>;

// Holds a factory instead of a ready pointer, so a run of the test builds its own semantic and can
// delete it without affecting another run.
struct NameCase {
  const char *label;
  std::function<boost::program_options::value_semantic *()> make;
  const char *name;
  unsigned minTokens;
  unsigned maxTokens;
};
// GoogleTest finds this by argument-dependent lookup and prints the label for a case instead of
// its raw bytes.
void PrintTo(const NameCase &c, std::ostream *os) { *os << c.label; }

class SemanticNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(SemanticNames, HelpTextAndTokens) {
  const NameCase &c = GetParam();
  std::unique_ptr<boost::program_options::value_semantic> semantic(c.make());
  EXPECT_EQ(semantic->name(), c.name);
  EXPECT_EQ(semantic->min_tokens(), c.minTokens);
  EXPECT_EQ(semantic->max_tokens(), c.maxTokens);
}

// In the switch case the implicit value puts the argument in brackets, yet both token counts are
// 0, so a following word is not consumed as its value. An empty default text drops the "(=...)"
// suffix entirely. Labels become test name suffixes, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, SemanticNames,
    ::testing::Values(
        NameCase{"switch",
                 [] { return tcl_value<bool>()->default_value(false, "false")->implicit_value(true, "true"); },
                 "[=arg(=true)] (=false)", 0, 0},
        NameCase{"string_default", [] { return tcl_value<std::string>()->default_value(".", "."); }, "arg (=.)", 1, 1},
        NameCase{"string_empty_default", [] { return tcl_value<std::string>()->default_value("", ""); }, "arg", 1, 1},
        NameCase{"no_default", [] { return tcl_value<unsigned int>(); }, "arg", 1, 1}),
    [](const ::testing::TestParamInfo<NameCase> &info) { return std::string(info.param.label); });

TEST(Semantic, ReportsToTheOptionTable) {
  auto *s = tcl_value<bool>()->default_value(false, "false")->implicit_value(true, "true");
  EXPECT_EQ(s->option_name(), "unknown");
  s->set_option_name("force");
  EXPECT_EQ(s->option_name(), "force");
  EXPECT_TRUE(s->has_default());
  EXPECT_TRUE(s->has_implicit());
  EXPECT_FALSE(s->is_marked());
  // Must come after the check above, because marked() changes the state that is_marked() reports.
  EXPECT_TRUE(s->marked()->is_marked());
  EXPECT_FALSE(s->is_multi_valued());
  EXPECT_TRUE(s->is_composing());
  EXPECT_FALSE(s->aux_flag());
  delete s;
  auto *list = tcl_value<Strings, tcltypes::tclcoll>();
  EXPECT_TRUE(list->is_multi_valued());
  delete list;
}

TEST(Semantic, DefaultProviderMakesAFreshValueEachTime) {
  int calls = 0;
  // The lambda captures calls by reference, so the counter must outlive the semantic. Two
  // applications give "v1" then "v2"; a cached value would give "v1" twice.
  auto *s = tcl_value<std::string>()->default_provider([&calls] { return "v" + std::to_string(++calls); });
  boost::any a, b;
  EXPECT_TRUE(s->apply_default(a));
  EXPECT_TRUE(s->apply_default(b));
  EXPECT_EQ(boost::any_cast<std::string>(a), "v1");
  EXPECT_EQ(boost::any_cast<std::string>(b), "v2");
  delete s;
  auto *none = tcl_value<std::string>();
  boost::any c;
  // With neither default nor provider, the false result comes with an untouched store.
  EXPECT_FALSE(none->apply_default(c));
  EXPECT_TRUE(c.empty());
  delete none;
}

TEST(Semantic, CollectionDefaultIsCopiedIntoTheStore) {
  Strings fixed = Strings::create();
  fixed.container().push_back("*");
  auto *s = tcl_value<Strings, tcltypes::tclcoll>()->default_value(fixed, "*");
  boost::any store;
  // Fatal on failure, since the reference cast below would throw on an empty store.
  ASSERT_TRUE(s->apply_default(store));
  // Casting to a reference edits the stored collection itself. If it shared its container with
  // fixed, the size below would be 2.
  boost::any_cast<Strings &>(store).container().push_back("changed");
  EXPECT_EQ(fixed.container().size(), 1u);
  delete s;
}

} // namespace
