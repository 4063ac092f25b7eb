// HCPTclFilterMatch and its expression language: operators, precedence,
// quoting, the regexp and nocase modes of =~, property lookup and errors.
#include "HCPFilterProperties.h"
#include "HCPTclFilterMatch.h"
#include "HTCErrors.h"

#include <gtest/gtest.h>
#include <tcl.h>

#include <string>

namespace {

// An object with two properties, and one with no reader of its own.
struct Item {
  std::string name;
  std::string kind;
};
struct Plain {
  std::string text;
};

} // namespace

namespace brx {
namespace tcltasks {
namespace detail {
// type() returns the same typeid that SetUpTestSuite registers a reader under, which is how a
// filter finds NAME and KIND for an Item.
template <> class tclany_holder<Item> : public tclany_iholder {
public:
  explicit tclany_holder(const Item &item) : held(item) {}
  const std::type_info &type() const override { return typeid(Item); }
  // The clone holds its own copy of the Item, so it stays valid after the holder it came from is
  // gone.
  tclany_iholder *clone() const override { return new tclany_holder(held); }
  Tcl_Obj *to_tclobj() const override { return Tcl_NewStringObj(held.name.c_str(), -1); }
  // The braces set this text apart from the bare name: for an Item named a, the Errors test
  // expects '{a}' in the message about a missing property.
  std::string to_string() const override { return "{" + held.name + "}"; }
  Item held;
};
// No reader is registered for Plain, so NAME falls back to to_string(), which therefore returns
// the text without decoration.
template <> class tclany_holder<Plain> : public tclany_iholder {
public:
  explicit tclany_holder(const Plain &plain) : held(plain) {}
  const std::type_info &type() const override { return typeid(Plain); }
  tclany_iholder *clone() const override { return new tclany_holder(held); }
  Tcl_Obj *to_tclobj() const override { return Tcl_NewStringObj(held.text.c_str(), -1); }
  std::string to_string() const override { return held.text; }
  Plain held;
};
} // namespace detail
} // namespace tcltasks
} // namespace brx

namespace {

using brx::tcltasks::tclany;

class Filter : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // Tcl has to be initialised by this call before SetUp creates the first interpreter.
    Tcl_FindExecutable(nullptr);
    HCPFilterProperties::setReader(typeid(Item),
                                   [](const tclany &object, const std::string &property, std::string &value) {
                                     // The pointer form of any_cast gives null for another type.
                                     // The result is used unchecked because the reader is
                                     // registered for typeid(Item) alone.
                                     const Item *item = brx::tcltasks::any_cast<Item>(&object);
                                     // Only upper-case names are compared here, so the Table case
                                     // with a lower-case name relies on the matcher changing the
                                     // property name to upper case before it calls the reader.
                                     if (property == "NAME")
                                       value = item->name;
                                     else if (property == "KIND")
                                       value = item->kind;
                                     else
                                       return false;
                                     // True means that value was filled in. False, as for SIZE,
                                     // becomes the "has no property" error.
                                     return true;
                                   });
  }
  void SetUp() override { interp = Tcl_CreateInterp(); }
  void TearDown() override { Tcl_DeleteInterp(interp); }

  // Each call parses the expression afresh in a temporary matcher, so cases share nothing but the
  // interpreter and the registered reader.
  bool passes(const std::string &expr, const Item &item, bool regexp = false, bool nocase = false) {
    return HCPTclFilterMatch(expr, interp, regexp, nocase).match(tclany(item));
  }
  // Parsing and matching both run inside the try, so syntax errors and errors found while reading
  // a property come back the same way. The result of match() is dropped: "no error" says only that
  // nothing was thrown.
  std::string errorOf(const std::string &expr, const Item &item = Item{"a", "b"}) {
    try {
      HCPTclFilterMatch(expr, interp, false, false).match(tclany(item));
    } catch (const HTCErrors::command_failed &e) {
      return e.what();
    }
    return "no error";
  }
  Tcl_Interp *interp = nullptr;
};

// A ! takes in the whole comparison after it, so "!KIND == C" is !(C == C), which is false. An
// unquoted value ends at an operator even without blanks: "NAME==/p/main.c&&KIND!=X" gives the
// value /p/main.c and then a second comparison.
TEST_F(Filter, Table) {
  const Item src{"/p/main.c", "C"};
  const struct {
    const char *expr;
    bool expected;
  } cases[] = {
      {"NAME == /p/main.c", true},
      {"NAME != /p/main.c", false},
      {"NAME =~ *.c", true},
      {"NAME !~ *.c", false},
      {"NAME =~ *.C", false},      // glob is exact about case without nocase
      {"name == /p/main.c", true}, // property names ignore case
      {"KIND == C && NAME =~ *main*", true},
      {"KIND == X || NAME =~ *main*", true},
      {"KIND == X || KIND == Y && NAME =~ *", false}, // && binds tighter
      {"(KIND == X || KIND == C) && NAME =~ *", true},
      {"!KIND == C", false},
      {"!(KIND == C) || !!(NAME =~ *)", true},
      {"NAME==/p/main.c&&KIND!=X", true},
      {"NAME == \"/p/main.c\"", true},
      {"NAME == {/p/main.c}", true},
      {"KIND == \"C\" && NAME =~ \"*\"", true},
      {"  NAME =~ *   ", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expr);
    EXPECT_EQ(passes(c.expr, src), c.expected);
  }
}

TEST_F(Filter, ValuesAreData) {
  // Once C++ has read the literal, the name is a "q" [x] $y {z} \w, full of characters that Tcl
  // would substitute or group by. The filter must compare them as plain text and never evaluate
  // them.
  const Item odd{"a \"q\" [x] $y {z} \\w", "k"};
  // Braces keep everything between them, including the balanced inner pair and the single
  // backslash.
  EXPECT_TRUE(passes("NAME == {a \"q\" [x] $y {z} \\w}", odd));
  EXPECT_TRUE(passes("NAME == \"a \\\"q\\\" [x] $y {z} \\\\w\"", odd));
  // The backslashes reach the glob engine, where they make the brackets literal. Without them [x]
  // would be a set that matches the single character x.
  EXPECT_TRUE(passes("NAME =~ {*\\[x\\]*}", odd));
  // A backslash that escapes nothing in quotes stays, for the pattern.
  EXPECT_TRUE(passes("NAME =~ \"*\\[x\\]*\"", odd));
  EXPECT_TRUE(passes("NAME =~ *$y*", odd));
}

TEST_F(Filter, RegexpAndNocaseChangeOnlyPatternOperators) {
  const Item item{"/p/Main.c", "C"};
  // The pattern finds Main.c in the middle of /p/Main.c, and $ ties it to the end of the name.
  EXPECT_TRUE(passes("NAME =~ {M[a-z]+\\.c$}", item, true));
  EXPECT_FALSE(passes("NAME =~ {^M}", item, true)); // unanchored, but ^ anchors
  EXPECT_FALSE(passes("NAME =~ {main}", item, true));
  EXPECT_TRUE(passes("NAME =~ {main}", item, true, true));
  // The nocase flag works for globs as well as for regular expressions.
  EXPECT_TRUE(passes("NAME =~ *MAIN*", item, false, true));
  EXPECT_FALSE(passes("NAME == /p/main.c", item, true, true)); // == stays exact
  EXPECT_TRUE(passes("NAME !~ {x}", item, true));
}

// Positions count from 1, and a missing part is reported one past the last character. "NAME" has
// four characters, so the operator is missed at 5; "NAME == a &&" has twelve, so the name is
// missed at 13.
TEST_F(Filter, Errors) {
  EXPECT_EQ(errorOf("NAME"),
            "Invalid filter expression 'NAME': expected '==', '!=', '=~' or '!~' after 'NAME' at character 5");
  EXPECT_EQ(errorOf("NAME = a"),
            "Invalid filter expression 'NAME = a': expected '==', '!=', '=~' or '!~' after 'NAME' at character 6");
  EXPECT_EQ(errorOf("NAME == a &&"),
            "Invalid filter expression 'NAME == a &&': expected a property name at character 13");
  EXPECT_EQ(errorOf("!"), "Invalid filter expression '!': expected a property name at character 2");
  EXPECT_EQ(errorOf("()"), "Invalid filter expression '()': expected a property name at character 2");
  EXPECT_EQ(errorOf(""), "Invalid filter expression '': expected a property name at character 1");
  EXPECT_EQ(errorOf("1NAME == a"), "Invalid filter expression '1NAME == a': expected a property name at character 1");
  EXPECT_EQ(errorOf("SIZE == 1"), "Filter expression: '{a}' has no property 'SIZE'");
  // Unknown properties are found when read: a short-circuit skips them.
  EXPECT_EQ(errorOf("NAME == a || SIZE == 1"), "no error");
  EXPECT_NE(errorOf("NAME =~ {(}").find("no error"), std::string::npos); // glob: no syntax error
  // No match() is called here: a bad regular expression is already refused when the matcher is
  // built.
  EXPECT_THROW(HCPTclFilterMatch("NAME =~ {(}", interp, true, false), HTCErrors::command_failed);
}

// Each ( or ! opens another level, and a parser that followed them all could run out of stack. The
// limit must be hit before the missing property name is noticed, yet leave room for 50 levels.
TEST_F(Filter, DeepNestingIsRefusedNotFollowed) {
  std::string expr(100000, '(');
  EXPECT_NE(errorOf(expr).find("nested too deeply"), std::string::npos);
  std::string bangs(100000, '!');
  EXPECT_NE(errorOf(bangs + "NAME == a").find("nested too deeply"), std::string::npos);
  EXPECT_EQ(errorOf(std::string(50, '(') + "NAME == a" + std::string(50, ')')), "no error");
}

// A chain of 200000 comparisons must neither count as nesting nor recurse once per term. For the
// name y each == is false and each != is true, so every && group is false and so is the whole. The
// added NAME == y turns the result true only if evaluation gets as far as the last term.
TEST_F(Filter, LongChainsAreFlat) {
  std::string expr = "NAME == x0";
  for (int i = 1; i < 200000; ++i)
    expr += (i % 2 ? " || NAME == x" : " && NAME != x") + std::to_string(i);
  EXPECT_FALSE(passes(expr, Item{"y", "k"}));
  EXPECT_TRUE(passes(expr + " || NAME == y", Item{"y", "k"}));
}

// One matcher serves several objects, since the property is looked up anew for each. The text
// stands in for NAME alone; KIND still throws for a Plain.
TEST_F(Filter, TypesWithoutReaderHaveTheirTextAsName) {
  HCPTclFilterMatch m("NAME =~ x*", interp, false, false);
  EXPECT_TRUE(m.match(tclany(Plain{"xyz"})));
  EXPECT_FALSE(m.match(tclany(Plain{"abc"})));
  EXPECT_THROW(HCPTclFilterMatch("KIND == a", interp, false, false).match(tclany(Plain{"x"})),
               HTCErrors::command_failed);
}

} // namespace
