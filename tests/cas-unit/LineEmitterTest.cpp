// The shared line emitter owns indentation and line ends.
#include "LineEmitter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(LineEmitterTest, IndentsBlocksByTheStep) {
  std::ostringstream os;
  int indent = 0;
  fsmd::LineEmitter e(os, indent, 4);
  e.column0("class X {");
  e.enter();
  e.line("int a", 1, ";");
  e.enter();
  e.indentOnly();
  e.leave();
  e.empty();
  e.leave();
  e.column0("};");
  EXPECT_EQ(os.str(), "class X {\n    int a1;\n        \n\n};\n");
  EXPECT_EQ(indent, 0);
}

TEST(LineEmitterTest, NegativeIndentationPrintsAsZeroAndIsReset) {
  std::ostringstream os;
  int indent = -8;
  fsmd::LineEmitter e(os, indent, 4);
  e.line("x");
  EXPECT_EQ(os.str(), "x\n");
  EXPECT_EQ(indent, 0);

  // Leaving a block does not check the sign; the next line does.
  e.leave();
  EXPECT_EQ(indent, -4);
  EXPECT_EQ(e.indentation(), "");
  EXPECT_EQ(indent, 0);

  // Entering a block from below zero lands on zero, not on a negative level.
  indent = -12;
  e.enter();
  EXPECT_EQ(indent, 0);

  e.leaveClamped();
  EXPECT_EQ(indent, 0);
}

TEST(LineEmitterTest, LongIndentationAndPiecewiseLines) {
  std::ostringstream os;
  int indent = 100;
  fsmd::LineEmitter e(os, indent, 4);
  e.begin() << "a";
  e.stream() << "b";
  e.end();
  EXPECT_EQ(os.str(), std::string(100, ' ') + "ab\n");
}

} // namespace
