// HUTFile: what exists, what is a folder, and the canonical names that the
// commands show and hand to the file-set model.
#include "HUTFile.h"

#include "HEXError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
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
      {"link/a.c", r + "/dir/a.c"},           // links resolved
      {"dir/missing/../x.c", r + "/dir/x.c"}, // missing parts kept, normalised
      {"dir/", r + "/dir"},                   // no trailing separator
      {"nothing.c", r + "/nothing.c"},
      {"", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(canonical(c.given), c.expected) << "given '" << c.given << "'";
  EXPECT_EQ(canonical((root / "dir" / "a.c").string()), r + "/dir/a.c");
  EXPECT_EQ(canonical("/"), "/");
}

std::vector<std::string> entries(const std::string &path) {
  std::unique_ptr<HSTFwdIter<std::string>> it(HUTFile(path).createFileIter());
  std::vector<std::string> out;
  while (it->more())
    out.push_back(it->next());
  return out;
}

TEST_F(HUTFileTest, FileIterListsEntriesInNameOrder) {
  const std::string r = root.string();
  EXPECT_EQ(entries(r + "/dir"), (std::vector<std::string>{r + "/dir/a.c", r + "/dir/sub"}));
  // A linked folder, a file and nothing at all have no entries of their own.
  EXPECT_TRUE(entries(r + "/link").empty());
  EXPECT_TRUE(entries(r + "/dir/a.c").empty());
  EXPECT_TRUE(entries(r + "/none").empty());
}

// A link inside the removed folder goes as a link: what it points to stays.
TEST_F(HUTFileTest, RmRecursiveRemovesLinksNotTheirTargets) {
  fs::create_directories(root / "outside" / "deep");
  std::ofstream(root / "outside" / "deep" / "keep.txt").put('k');
  fs::create_directories(root / "run" / "sub");
  std::ofstream(root / "run" / "sub" / "out.o").put('o');
  fs::create_directory_symlink(root / "outside", root / "run" / "to_outside");
  fs::create_symlink(root / "outside" / "deep" / "keep.txt", root / "run" / "sub" / "file_link");

  HUTFile(root.string() + "/run").rmRecursive();
  EXPECT_FALSE(fs::exists(fs::symlink_status(root / "run")));
  EXPECT_TRUE(fs::exists(root / "outside" / "deep" / "keep.txt"));

  // The path itself a link: the link goes, the folder it names stays.
  HUTFile(root.string() + "/link").rmRecursive();
  EXPECT_FALSE(fs::exists(fs::symlink_status(root / "link")));
  EXPECT_TRUE(fs::exists(root / "dir" / "a.c"));

  // Nothing there is no error.
  EXPECT_NO_THROW(HUTFile(root.string() + "/none").rmRecursive());
  EXPECT_NO_THROW(HUTFile("").rmRecursive());
}

TEST_F(HUTFileTest, RmRecursiveFailureThrows) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root may remove from a read-only folder";
  fs::create_directories(root / "locked" / "inner");
  fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_THROW(HUTFile(root.string() + "/locked/inner").rmRecursive(), HEXError);
  fs::permissions(root / "locked", fs::perms::owner_all);
}

} // namespace
