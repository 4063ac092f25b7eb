// HUTConvert::toBool: the words and numbers it reads, and the texts it
// refuses instead of reading them as false.
#include "HEXError.h"
#include "HUTConvert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row pairs a text with one of three outcomes, because a refusal is an exception and cannot
// be told as a bool: "2" with 1 must read as true, "0.5" with -1 must throw HEXError.
struct BoolCase {
  const char *name;
  const char *text;
  int expected; // 1 true, 0 false, -1 refused
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BoolCase.
void PrintTo(const BoolCase &c, std::ostream *os) { *os << c.name; }

class ToBool : public ::testing::TestWithParam<BoolCase> {};

TEST_P(ToBool, ReadsOrRefuses) {
  const BoolCase &c = GetParam();
  if (c.expected < 0) {
    EXPECT_THROW(HUTConvert::toBool(c.text), HEXError);
    // Leaves before the comparison below, where a second conversion of a refused text would throw
    // outside EXPECT_THROW.
    return;
  }
  EXPECT_EQ(HUTConvert::toBool(c.text), c.expected == 1);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores; a text such as " on " could not serve.
INSTANTIATE_TEST_SUITE_P(Texts, ToBool,
                         ::testing::Values(BoolCase{"one", "1", 1}, BoolCase{"zero", "0", 0},
                                           BoolCase{"trueWord", "true", 1}, BoolCase{"falseUpper", "FALSE", 0},
                                           BoolCase{"yes", "Yes", 1}, BoolCase{"off", "off", 0},
                                           BoolCase{"blanks", " on ", 1}, BoolCase{"number", "2", 1},
                                           BoolCase{"hex", "0x0", 0}, BoolCase{"empty", "", -1},
                                           BoolCase{"word", "maybe", -1}, BoolCase{"prefix", "1x", -1},
                                           BoolCase{"fraction", "0.5", -1}),
                         [](const ::testing::TestParamInfo<BoolCase> &info) { return std::string(info.param.name); });

} // namespace
