// Floating-point constants of generated models read back as the same value:
// the default six significant digits where they suffice, more where not.
#include "fsmd/CasWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

struct Case {
  double value;
  const char *text;
};

TEST(FloatLiteral, ShortestTextThatReadsBack) {
  const Case cases[] = {
      {0.5, "0.5"},
      {1.0, "1"},
      {1e10, "1e+10"},
      {0.1, "0.1"},
      {123456789.0, "123456789"},
      {1.2345678901234567, "1.2345678901234567"},
      {-2.25, "-2.25"},
      // "-0" would be the integer 0 in C++ source, which has no sign.
      {-0.0, "-0.0"},
      {static_cast<double>(0.1f), "0.10000000149011612"},
      {5e-324, "4.94066e-324"},
  };
  for (const Case &c : cases) {
    const std::string text = fsmd::formatDoubleLiteral(c.value);
    EXPECT_EQ(text, c.text);
    const double back = std::strtod(text.c_str(), nullptr);
    EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << text;
  }
}

TEST(FloatLiteral, InfinitiesAndNaNsAreExpressions) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(fsmd::formatDoubleLiteral(inf), "std::numeric_limits<double>::infinity()");
  EXPECT_EQ(fsmd::formatDoubleLiteral(-inf), "-std::numeric_limits<double>::infinity()");
  EXPECT_EQ(fsmd::formatDoubleLiteral(std::numeric_limits<double>::quiet_NaN()),
            "std::numeric_limits<double>::quiet_NaN()");
}

} // namespace
