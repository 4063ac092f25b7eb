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

namespace {

// Lines through a buffer reach the stream in the order they were made,
// whichever way each was written, and all of them once the buffer ends.
TEST(LineEmitterTest, BufferedLinesKeepTheirOrder) {
  std::ostringstream os;
  std::string expected;
  {
    fsmd::OutputBuffer buffer(os);
    int indent = 4;
    fsmd::LineEmitter e(buffer, indent, 4);
    const std::string wide(70 * 1024, 'w'); // more than the buffer holds
    for (int i = 0; i < 3000; ++i) {
      e.line("a", std::to_string(i)); // texts: gathered
      expected += "    a" + std::to_string(i) + "\n";
      if (i % 500 == 0) {
        e.line("n", i, ";"); // a number: through the stream
        expected += "    n" + std::to_string(i) + ";\n";
        e.begin() << "piece";
        e.end();
        expected += "    piece\n";
        e.line(wide);
        expected += "    " + wide + "\n";
      }
    }
    e.column0("#endif");
    e.text({"x;\n", "y;\n"});
    e.empty();
    expected += "#endif\n    x;\ny;\n\n";
  }
  EXPECT_EQ(os.str(), expected);
}

} // namespace
