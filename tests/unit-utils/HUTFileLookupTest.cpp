// HUTFileLookup answers as HUTFile does for every kind of name: plain,
// dotted, linked, dangling, missing, folders, and relative names against a
// working directory that is gone.
#include "HUTFile.h"
#include "HUTFileLookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class HUTFileLookupTest : public ::testing::Test {
protected:
  void SetUp() override {
    root = fs::canonical(fs::temp_directory_path()) / ("kelq-hutlookup-" + std::to_string(::getpid()));
    fs::create_directories(root / "dir" / "sub");
    std::ofstream(root / "dir" / "a.c").put('x');
    std::ofstream(root / "dir" / "sub" / "b.c").put('x');
    fs::create_directory_symlink("dir", root / "link");
    fs::create_directory_symlink("..", root / "dir" / "sub" / "up");
    fs::create_symlink("dir/a.c", root / "flink.txt");
    fs::create_symlink("dir/none.c", root / "dangling.c");
    fs::create_symlink("loop", root / "loop");
    old = fs::current_path();
    fs::current_path(root);
  }
  void TearDown() override {
    fs::current_path(old);
    fs::remove_all(root);
  }

  // The lookup's answer for name against HUTFile's: canonical name, then
  // exists and isDir on it.
  static void expectSame(HUTFileLookup &lookup, const std::string &given) {
    std::string expected = given;
    HUTFile(expected).getCanonicalName(expected);
    const HUTFile file(expected);
    std::string name = given;
    const HUTFileLookup::Status status = lookup.canonicalise(name);
    EXPECT_EQ(name, expected) << "given '" << given << "'";
    EXPECT_EQ(status.exists, file.exists()) << "given '" << given << "'";
    EXPECT_EQ(status.isDir, file.isDir()) << "given '" << given << "'";
  }

  fs::path root;
  fs::path old;
};

const char *const kNames[] = {
    "dir/a.c",
    "./dir//a.c",
    "dir/sub/../a.c",
    "dir/sub/b.c",
    "link/a.c",
    "link/sub/b.c",
    "link/../dir/a.c",
    "dir/sub/up/a.c",
    "dir/sub/up/../flink.txt",
    "flink.txt",
    "dangling.c",
    "loop",
    "loop/a.c",
    "link",
    "link/",
    "dir",
    "dir/",
    "dir/.",
    "dir/..",
    "dir//",
    "dir/a.c/",
    "dir/a.c/x",
    "dir/missing/../x.c",
    "nothing.c",
    "missing/x.c",
    ".",
    "..",
    "",
    "/",
    "//",
    "/tmp",
};

// One lookup for all names, in two orders, so the folder cache is used by
// names of the same folder spelt in different ways.
TEST_F(HUTFileLookupTest, AnswersAsHUTFile) {
  HUTFileLookup lookup;
  for (const char *name : kNames)
    expectSame(lookup, name);
  for (auto it = std::rbegin(kNames); it != std::rend(kNames); ++it)
    expectSame(lookup, *it);
  for (const char *name : kNames)
    if (*name)
      expectSame(lookup, (root / name).string());
  std::string name = "link/a.c";
  EXPECT_TRUE(lookup.canonicalise(name).exists);
  EXPECT_EQ(name, (root / "dir" / "a.c").string());
}

// Relative names are taken against the working directory of the lookup's
// making, and one made inside a removed folder answers as HUTFile does.
TEST_F(HUTFileLookupTest, WorkingDirectory) {
  HUTFileLookup before;
  fs::current_path(root / "dir");
  std::string name = "a.c";
  EXPECT_FALSE(before.canonicalise(name).exists);
  EXPECT_EQ(name, (root / "a.c").string());
  HUTFileLookup here;
  for (const char *given : {"a.c", "sub/b.c", "../link/a.c", "sub/up/sub"})
    expectSame(here, given);

  fs::create_directory(root / "doomed");
  fs::current_path(root / "doomed");
  fs::remove(root / "doomed");
  HUTFileLookup gone;
  for (const char *given : {"a.c", "..", "", "/tmp"})
    expectSame(gone, given);
  expectSame(gone, (root / "dir" / "a.c").string());
}

} // namespace
