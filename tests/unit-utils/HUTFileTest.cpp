// HUTFile: what exists, what is a folder, and the canonical names that the
// commands show and hand to the file-set model.
#include "HUTFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class HUTFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    root = fs::canonical(fs::temp_directory_path()) / ("kelq-hutfile-" + std::to_string(::getpid()));
    fs::create_directories(root / "dir" / "sub");
    std::ofstream(root / "dir" / "a.c").put('x');
    fs::create_directory_symlink(root / "dir", root / "link");
    old = fs::current_path();
    fs::current_path(root);
  }
  void TearDown() override {
    fs::current_path(old);
    fs::remove_all(root);
  }
  static std::string canonical(const std::string &name) {
    std::string out = name;
    HUTFile(out).getCanonicalName(out);
    return out;
  }

  fs::path root;
  fs::path old;
};

TEST_F(HUTFileTest, ExistsAndIsDir) {
  EXPECT_TRUE(HUTFile("dir/a.c").exists());
  EXPECT_FALSE(HUTFile("dir/a.c").isDir());
  EXPECT_TRUE(HUTFile("dir").isDir());
  EXPECT_TRUE(HUTFile("link").isDir());
  EXPECT_FALSE(HUTFile("dir/none.c").exists());
  EXPECT_FALSE(HUTFile("").exists());
  EXPECT_FALSE(HUTFile("").isDir());
  EXPECT_EQ(HUTFile::getDirSeparator(), "/");
}

TEST_F(HUTFileTest, CanonicalNames) {
  const std::string r = root.string();
  const struct {
    const char *given;
    std::string expected;
  } cases[] = {
      {"dir/a.c", r + "/dir/a.c"},
      {"./dir//a.c", r + "/dir/a.c"},
      {"dir/sub/../a.c", r + "/dir/a.c"},
      {"link/a.c", r + "/dir/a.c"},            // links resolved
      {"dir/missing/../x.c", r + "/dir/x.c"},  // missing parts kept, normalised
      {"dir/", r + "/dir"},                    // no trailing separator
      {"nothing.c", r + "/nothing.c"},
      {"", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(canonical(c.given), c.expected) << "given '" << c.given << "'";
  EXPECT_EQ(canonical((root / "dir" / "a.c").string()), r + "/dir/a.c");
  EXPECT_EQ(canonical("/"), "/");
}

} // namespace
