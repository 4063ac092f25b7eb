// HTCTclPatternMatch: glob and regular-expression matching on Tcl's
// engines, case handling, lengths, bad expressions and glob escaping.
#include "HTCErrors.h"
#include "HTCTclPatternMatch.h"

#include <gtest/gtest.h>
#include <tcl.h>

#include <string>

namespace {

class PatternMatch : public ::testing::Test {
protected:
  static void SetUpTestSuite() { Tcl_FindExecutable(nullptr); }
  void SetUp() override { interp = Tcl_CreateInterp(); }
  void TearDown() override { Tcl_DeleteInterp(interp); }
  Tcl_Interp *interp = nullptr;
};

struct Case {
  const char *pattern;
  bool regexp;
  // This is the flag given to the constructor. It affects match(), while matchNoCase() ignores
  // case whatever its value.
  bool nocase;
  const char *name;
  bool match;
  bool matchNoCase;
};

TEST_F(PatternMatch, Table) {
  const Case cases[] = {
      {"*.c", false, false, "/src/a.c", true, true},
      {"*.C", false, false, "/src/a.c", false, true},
      {"*.C", false, true, "/src/a.c", true, true}, // glob honours the matcher's nocase
      {"a?c", false, false, "abc", true, true},
      {"a?c", false, false, "abbc", false, false},
      {"[ab].c", false, false, "b.c", true, true},
      {"[ab].c", false, false, "[ab].c", false, false},
      {"b\\.c", true, false, "ab.cd", true, true}, // unanchored
      {"^b\\.c$", true, false, "ab.c", false, false},
      {"B\\.C", true, false, "b.c", false, true},
      {"B\\.C", true, true, "b.c", true, true},
      {"\\d+", true, false, "f123", true, true}, // advanced syntax
      {"", false, false, "", true, true},
      {"", false, false, "a", false, false},
      {"*Ö*", false, false, "größe.c", false, true}, // case folding beyond ASCII
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
    const HTCTclPatternMatch m(c.pattern, c.regexp, c.nocase, interp);
    EXPECT_EQ(m.isRegexp(), c.regexp);
    // A length of -1 means that the name runs up to its terminating NUL.
    EXPECT_EQ(m.match(c.name, -1), c.match);
    EXPECT_EQ(m.matchNoCase(c.name, -1), c.matchNoCase);
  }
}

// With length 3 the name a.cpp is seen as a.c, so *.c matches and $ anchors after the third byte,
// not at the end of the buffer.
TEST_F(PatternMatch, LengthLimitsTheName) {
  const HTCTclPatternMatch glob("*.c", false, false, interp);
  EXPECT_TRUE(glob.match("a.cpp", 3));
  EXPECT_FALSE(glob.match("a.cpp", -1));
  const HTCTclPatternMatch re("c$", true, false, interp);
  EXPECT_TRUE(re.match("a.cpp", 3));
  EXPECT_FALSE(re.match("a.cpp", 5));
  // The explicit 5 keeps the bytes after the NUL. A matcher that stopped at the NUL would see a.c
  // and match; the whole name ends in x and must not.
  const std::string withNul("a.c\0x", 5);
  EXPECT_FALSE(glob.match(withNul.data(), static_cast<int>(withNul.size())));
}

// The one-argument constructor needs no interpreter and keeps the pattern text as given.
TEST_F(PatternMatch, TextAloneIsAGlobMatcher) {
  const HTCTclPatternMatch probe("a+b.c");
  EXPECT_FALSE(probe.isRegexp());
  EXPECT_EQ(probe.getText(), "a+b.c");
}

TEST_F(PatternMatch, BadRegexpFailsAtConstructionWithTclsReason) {
  // An older result is planted first, so that the empty result checked below shows it was really
  // cleared.
  Tcl_SetObjResult(interp, Tcl_NewStringObj("earlier", -1));
  try {
    HTCTclPatternMatch bad("a(", true, false, interp);
    FAIL() << "no error";
  } catch (const HTCErrors::command_failed &e) {
    EXPECT_NE(std::string(e.what()).find("Invalid regular expression 'a(': "), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("parentheses"), std::string::npos) << e.what();
  }
  // Tcl's message went into the error, not left behind as a result.
  EXPECT_STREQ(Tcl_GetStringResult(interp), "");
  // Without an interpreter to take Tcl's message from, the failure must still arrive as the same
  // exception type.
  EXPECT_THROW(HTCTclPatternMatch("[", true, false, nullptr), HTCErrors::command_failed);
  EXPECT_NO_THROW(HTCTclPatternMatch("a(", false, false, interp)); // a glob has no syntax errors
}

// Escaping has to cover brackets, *, ? and the backslash. The two refusals at the end prove it:
// unescaped, [ab].c would match a.c and *.c would match x.c.
TEST_F(PatternMatch, EscapedGlobMatchesOnlyItsText) {
  for (const std::string text : {"[exit].c", "a*b?c", "back\\slash", "$x{y}", "plain"}) {
    SCOPED_TRACE(text);
    const HTCTclPatternMatch m(HTCTclPatternMatch::escapeGlob(text), false, false, interp);
    EXPECT_TRUE(m.match(text.c_str(), -1));
    EXPECT_TRUE(m.matchNoCase(text.c_str(), -1));
  }
  const HTCTclPatternMatch brackets(HTCTclPatternMatch::escapeGlob("[ab].c"), false, false, interp);
  EXPECT_FALSE(brackets.match("a.c", -1));
  const HTCTclPatternMatch star(HTCTclPatternMatch::escapeGlob("*.c"), false, false, interp);
  EXPECT_FALSE(star.match("x.c", -1));
}

} // namespace
