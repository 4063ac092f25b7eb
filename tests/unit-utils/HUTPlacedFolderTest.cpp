// HUTPlacedFolder: folders are made and written only below the root, never
// through a link on the way; files replace links, never follow them.
#include "HEXError.h"
#include "HUTOwnedFd.h"
#include "HUTPlacedFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test gets a scratch tree with two sibling folders: root, where the class may work, and
// outside, which holds the single file victim with the text "keep". Tests plant links from root
// into outside or name paths that leave root, then check that outside is unchanged. The process id
// in the name keeps test processes that run at the same time apart.
class HUTPlacedFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    base = fs::temp_directory_path() / ("kelq-hutplaced-" + std::to_string(::getpid()));
    fs::create_directories(base / "root");
    fs::create_directories(base / "outside");
    std::ofstream(base / "outside" / "victim") << "keep";
  }
  void TearDown() override { fs::remove_all(base); }
  static std::string read(const fs::path &p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string root() const { return (base / "root").string(); }
  // Counts direct entries only. SetUp leaves one, so a result of 1 means that nothing was added
  // beside victim.
  std::size_t outsideCount() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(base / "outside"), fs::directory_iterator()));
  }
  fs::path base;
};

TEST_F(HUTPlacedFolderTest, MakesMissingStepsAndWritesWhole) {
  const HUTPlacedFolder folder(root(), root() + "/a/b");
  folder.writeFile("f", "text");
  EXPECT_EQ(read(base / "root" / "a" / "b" / "f"), "text");
  // The temp folder may itself be reached through a link, so path() is compared with the resolved
  // name.
  EXPECT_EQ(folder.path(), fs::canonical(base / "root" / "a" / "b").string());
  std::string back;
  EXPECT_TRUE(folder.readRegularFile("f", back));
  EXPECT_EQ(back, "text");
}

TEST_F(HUTPlacedFolderTest, ALinkedStepIsRefusedBeforeAnythingIsMade) {
  fs::create_directory_symlink(base / "outside", base / "root" / "a");
  // Here the link is a middle step and b would have to be made behind it. In the next call the
  // link is the last step and nothing may be made, yet it is refused as well.
  EXPECT_THROW(HUTPlacedFolder(root(), root() + "/a/b"), HEXError);
  EXPECT_THROW(HUTPlacedFolder(root(), root() + "/a", HUTPlacedFolder::Missing::Leave), HEXError);
  EXPECT_EQ(outsideCount(), 1u);
}

TEST_F(HUTPlacedFolderTest, FoldersOutsideTheRootAreRefused) {
  // The root itself is refused too: a folder must lie strictly below it. The two names with ".."
  // begin with the root's own text, so comparing prefixes alone would let them in.
  for (const std::string &folder : {root(), root() + "/..", root() + "/../outside", (base / "outside").string()})
    EXPECT_THROW(HUTPlacedFolder(root(), folder), HEXError) << folder;
}

TEST_F(HUTPlacedFolderTest, MissingLeaveMakesNothing) {
  // With Leave a missing folder is no error: the object is still built and present() tells the
  // difference. Not even the first step, x, is made.
  const HUTPlacedFolder folder(root(), root() + "/x/y", HUTPlacedFolder::Missing::Leave);
  EXPECT_FALSE(folder.present());
  EXPECT_FALSE(fs::exists(base / "root" / "x"));
}

TEST_F(HUTPlacedFolderTest, LinksAtFileNamesAreReplacedNotFollowed) {
  const HUTPlacedFolder folder(root(), root() + "/d");
  const fs::path victim = base / "outside" / "victim";
  // One link for each operation, all to the same file, so a single look at victim covers the four.
  for (const char *name : {"written", "created", "removed", "read"})
    fs::create_symlink(victim, base / "root" / "d" / name);
  folder.writeFile("written", "new");
  { HUTOwnedFd fd(folder.createFile("created")); }
  folder.removeFile("removed");
  std::string text;
  // A link does not count as a regular file even when its target is one; the answer is false, not
  // an exception.
  EXPECT_FALSE(folder.readRegularFile("read", text));
  EXPECT_EQ(read(victim), "keep");
  EXPECT_EQ(read(base / "root" / "d" / "written"), "new");
  // symlink_status looks at the name itself. A plain is_regular_file(path) would follow a link
  // left in place and pass because victim is a regular file.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(base / "root" / "d" / "created")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(base / "root" / "d" / "removed")));
  EXPECT_THROW(folder.writeFile("../escape", "x"), HEXError);
}

TEST_F(HUTPlacedFolderTest, RemoveTreeTakesLinksAsLinks) {
  const HUTPlacedFolder folder(root(), root() + "/d");
  HUTPlacedFolder work = folder.makePrivateFolder(".work-");
  // Taken before removeTree, so the later check does not depend on what path() gives once the
  // folder is gone.
  const fs::path made = work.path();
  fs::create_directories(made / "sub" / "deeper");
  std::ofstream(made / "sub" / "deeper" / "f") << "x";
  fs::create_symlink(base / "outside" / "victim", made / "sub" / "file-link");
  fs::create_directory_symlink(base / "outside", made / "folder-link");
  work.removeTree();
  EXPECT_FALSE(work.present());
  EXPECT_FALSE(fs::exists(fs::symlink_status(made)));
  EXPECT_EQ(read(base / "outside" / "victim"), "keep");
  EXPECT_EQ(outsideCount(), 1u);
}

} // namespace
