/*
 * Checks the exact texts with which HKPQEntryPath refuses entry paths and kernel names, an empty
 * text meaning the path or name is accepted.
 */
#include "HKPQEntryPath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The path is a std::string so that a case can carry a NUL inside it.
struct PathCase {
  const char *label;
  std::string path;
  const char *problem; // empty when the path is fine
};
void PrintTo(const PathCase &c, std::ostream *os) { *os << c.label; }

class EntryPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(EntryPathTest, Problem) {
  EXPECT_EQ(HKPQEntryPath::problem(GetParam().path), GetParam().problem) << GetParam().path;
}

// A step is what stands between slashes, so a..b is an ordinary name, and a\..\b is refused for
// its backslash and not for a '..' step. Labels become test names, so they must be unique and hold
// just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Paths, EntryPathTest,
    ::testing::Values(
        PathCase{"plain", "kernels/k/kernel.xml", ""}, PathCase{"dotfile", "kernels/k/.hidden", ""},
        PathCase{"dots_in_name", "kernels/k/a..b", ""}, PathCase{"empty", "", "is empty"},
        PathCase{"absolute", "/etc/passwd", "is an absolute path"}, PathCase{"dotdot", "../x", "has a '..' step"},
        PathCase{"dotdot_deep", "a/../../x", "has a '..' step"}, PathCase{"dotdot_last", "a/..", "has a '..' step"},
        PathCase{"dot", "./x", "has a '.' step"}, PathCase{"double_slash", "a//b", "has an empty step"},
        PathCase{"trailing_slash", "a/", "has an empty step"}, PathCase{"backslash", "a\\..\\b", "holds a backslash"},
        PathCase{"nul", std::string("a\0b", 3), "holds a NUL character"},
        PathCase{"newline", "a\nb", "holds a control character"},
        PathCase{"too_long", std::string(5000, 'a'), "is too long"}),
    [](const ::testing::TestParamInfo<PathCase> &info) { return std::string(info.param.label); });

TEST(KernelName, OneStepOnly) {
  EXPECT_EQ(HKPQEntryPath::kernelNameProblem("vadd_1"), "");
  EXPECT_EQ(HKPQEntryPath::kernelNameProblem("a/b"), "holds a '/'");
  EXPECT_EQ(HKPQEntryPath::kernelNameProblem(".."), "has a '..' step");
  EXPECT_EQ(HKPQEntryPath::kernelNameProblem(""), "is empty");
}

} // namespace
