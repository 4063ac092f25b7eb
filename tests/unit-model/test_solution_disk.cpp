// The solution file on disk: what a save opens, keeps and refuses, and what
// a read accepts.
#include "ModelFixture.h"

#include "HEXError.h"
#include "HPIProject.h"
#include "HPIProjectMgr.h"
#include "HPISolutionDisk.h"
#include "HPITaskUtils.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SolutionDiskTest : public ModelFixture {
protected:
  // A saved solution "s" of the global manager.
  HPIProject *savedSolution() {
    HPIProject *p = HPITaskUtils::createSolution("s", mDir.string(), true, false);
    HPIProjectMgr::getGlobalMgr()->saveProject(p);
    return p;
  }

  // The error text of saving p with mgr, or "saved".
  static std::string saveError(HPIProjectMgr &mgr, HPIProject *p) {
    try {
      mgr.saveProject(p);
    } catch (const HEXError &e) {
      return e.what();
    }
    return "saved";
  }

  static unsigned modeOf(const std::string &file) {
    struct stat st;
    return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
  }

  static void writeLockPid(const std::string &lockFile, const std::string &pid) {
    const int fd = ::open(lockFile.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, pid.data(), pid.size()), static_cast<ssize_t>(pid.size()));
    ::close(fd);
  }
};

// Names planted beside the solution: the old fixed temporary name as a link
// to a file outside, and the lock file as a link or a second name of a file
// outside. No save writes through any of them.
TEST_F(SolutionDiskTest, PlantedNamesAreNeverFollowed) {
  HPIProject *p = savedSolution();
  const std::string file = p->getProjectFile();
  const std::string victim = touch("outside/victim.txt", "precious");
  fs::create_symlink(victim, file + ".tmp");
  p->setHostCflags("-O1");
  HPIProjectMgr::getGlobalMgr()->saveProject(p);
  EXPECT_EQ(slurp(victim), "precious");
  EXPECT_TRUE(fs::is_symlink(file + ".tmp"));
  EXPECT_NE(slurp(file).find("-O1"), std::string::npos);

  const std::string before = slurp(file);
  const std::string lock = file + ".lock";
  fs::remove(lock);
  fs::create_symlink(victim, lock);
  EXPECT_NE(saveError(*HPIProjectMgr::getGlobalMgr(), p).find("lock file 's.spr.lock' is a symbolic link"),
            std::string::npos);
  fs::remove(lock);
  fs::create_hard_link(victim, lock);
  EXPECT_NE(saveError(*HPIProjectMgr::getGlobalMgr(), p).find("is not a plain file"), std::string::npos);
  EXPECT_EQ(slurp(victim), "precious");
  EXPECT_EQ(slurp(file), before);
  fs::remove(lock);
  EXPECT_EQ(saveError(*HPIProjectMgr::getGlobalMgr(), p), "saved");
}

// The temporary file is always a new one: a taken name, whatever is there,
// is passed over and left as it was.
TEST_F(SolutionDiskTest, TemporaryFileIsAlwaysNew) {
  const std::string victim = touch("outside/victim.txt", "precious");
  fs::create_directory(path("d"));
  fs::create_symlink(victim, path("d/t.link"));
  fs::create_symlink(path("nowhere"), path("d/t.dangling"));
  touch("d/t.file", "mine");
  fs::create_directory(path("d/t.folder"));
  const std::vector<std::string> suffixes = {"link", "dangling", "file", "folder", "new"};
  std::size_t next = 0;
  const int dirFd = ::open(path("d").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dirFd, 0);
  std::string name;
  const int fd = HPISolutionDisk::createExclusive(
      dirFd, "t.", 0600, [&] { return suffixes.at(next++); }, name);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(name, "t.new");
  EXPECT_EQ(next, suffixes.size());
  ::close(fd);
  ::close(dirFd);
  EXPECT_EQ(slurp(victim), "precious");
  EXPECT_EQ(slurp(path("d/t.file")), "mine");
  EXPECT_FALSE(fs::exists(path("nowhere")));
  EXPECT_TRUE(fs::is_regular_file(path("d/t.new")));
}

TEST_F(SolutionDiskTest, ModeIsKeptAndNewFilesFollowTheUmask) {
  const mode_t oldMask = ::umask(027);
  HPIProject *p = savedSolution();
  ::umask(oldMask);
  EXPECT_EQ(modeOf(p->getProjectFile()), 0640u);
  fs::permissions(p->getProjectFile(), fs::perms(0604));
  p->setHostCflags("-O3");
  HPIProjectMgr::getGlobalMgr()->saveProject(p);
  EXPECT_EQ(modeOf(p->getProjectFile()), 0604u);
  // A change of mode alone is no change of the solution.
  fs::permissions(p->getProjectFile(), fs::perms(0600));
  HPIProjectMgr::getGlobalMgr()->saveProject(p);
  EXPECT_EQ(modeOf(p->getProjectFile()), 0600u);
}

// Two holders of one solution file: the second save over the first is
// refused, names the process of the lock file, and the file keeps the first.
TEST_F(SolutionDiskTest, SaveOverAnotherSaveIsRefused) {
  HPIProject *p = savedSolution();
  const std::string file = p->getProjectFile();
  HPIProjectMgr one, two;
  HPIProject *a = one.openProject(file);
  HPIProject *b = two.openProject(file);
  a->setHostCflags("from a");
  EXPECT_EQ(saveError(one, a), "saved");
  const std::string saved = slurp(file);
  b->setHostCflags("from b");
  const std::string error = saveError(two, b);
  EXPECT_NE(error.find("Cannot save solution 's' to '" + file +
                       "': the file was changed since this process read or last saved it"),
            std::string::npos)
      << error;
  EXPECT_EQ(error.find("last saved by process"), std::string::npos) << error;
  EXPECT_EQ(slurp(file), saved);

  // The lock file names the process that saved last.
  writeLockPid(file + ".lock", "4242\n");
  EXPECT_NE(saveError(two, b).find("(last saved by process 4242)"), std::string::npos);
  EXPECT_EQ(slurp(file), saved);

  // A reopened solution saves again; the first holder is now the stale one.
  HPIProject *b2 = two.openProject(file);
  EXPECT_EQ(b2->getHostCflags(), "from a");
  EXPECT_EQ(saveError(two, b2), "saved");
  EXPECT_NE(saveError(one, a), "saved");

  // A removed file is written afresh: nothing is overwritten.
  fs::remove(file);
  EXPECT_EQ(saveError(two, b2), "saved");
  EXPECT_TRUE(fs::is_regular_file(file));
}

TEST_F(SolutionDiskTest, LockHeldElsewhereFailsTheSaveNamingTheHolder) {
  HPIProject *p = savedSolution();
  const std::string file = p->getProjectFile();
  const std::string before = slurp(file);
  writeLockPid(file + ".lock", "4243\n");
  const int fd = ::open((file + ".lock").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  p->setHostCflags("-g");
  const std::string error = saveError(*HPIProjectMgr::getGlobalMgr(), p);
  ::close(fd);
  EXPECT_NE(error.find("another process (pid 4243) is saving it"), std::string::npos) << error;
  EXPECT_EQ(slurp(file), before);
  EXPECT_EQ(saveError(*HPIProjectMgr::getGlobalMgr(), p), "saved");
}

// Only regular files of a bounded size are read; the rest is refused before
// a byte is read.
TEST_F(SolutionDiskTest, ReadsOnlyBoundedRegularFiles) {
  fs::create_directories(path("f"));
  ASSERT_EQ(::mkfifo(path("f/fifo.spr").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", path("f/zero.spr"));
  fs::create_symlink(path("f/fifo.spr"), path("f/tofifo.spr"));
  {
    const int fd = ::open(path("f/big.spr").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t(HPISolutionDisk::kMaxFileSize) + 1), 0);
    ::close(fd);
  }
  const struct {
    const char *file;
    const char *expected;
  } cases[] = {
      {"f/fifo.spr", "it is a FIFO, not a regular file"},         {"f/tofifo.spr", "it is a FIFO, not a regular file"},
      {"f/zero.spr", "it is a device, not a regular file"},       {"f", "it is a folder"},
      {"f/big.spr", "it is larger than 1 GB (1073741825 bytes)"},
  };
  for (const auto &c : cases) {
    HPISolutionDisk::Stamp stamp;
    try {
      HPISolutionDisk::readFile(path(c.file), "head: ", stamp);
      ADD_FAILURE() << c.file << ": read";
    } catch (const HEXError &e) {
      EXPECT_EQ(std::string(e.what()), std::string("head: ") + c.expected) << c.file;
    }
  }
  HPISolutionDisk::Stamp stamp;
  EXPECT_EQ(HPISolutionDisk::readFile(touch("f/ok.spr", "text"), "", stamp), "text");
  EXPECT_EQ(stamp.size, 4u);
}

// A new solution whose first save fails gives way to the one open before,
// whose objects stay valid; the new one is freed, and its generation is
// never used again.
TEST_F(SolutionDiskTest, FailedFirstSaveKeepsThePreviousSolution) {
  HPIProjectMgr *mgr = HPIProjectMgr::getGlobalMgr();
  HPIProject *before = savedSolution();
  const unsigned long generation = mgr->getGeneration();
  std::weak_ptr<const void> weakBefore = mgr->holdOpen();
  touch("plain");
  HPIProject *created = HPITaskUtils::createSolution("t", path("plain/sub"), true, false);
  EXPECT_EQ(mgr->getCurrentProject(), created);
  EXPECT_FALSE(weakBefore.expired()) << "kept until the new one is saved";
  const unsigned long failedGeneration = mgr->getGeneration();
  std::weak_ptr<const void> weakCreated = mgr->holdOpen();
  EXPECT_THROW(mgr->saveProject(created), HEXError);
  EXPECT_EQ(mgr->getCurrentProject(), before);
  EXPECT_TRUE(before->isOpen());
  EXPECT_TRUE(weakCreated.expired());
  EXPECT_EQ(mgr->getGeneration(), generation);

  // Once saved, a solution stays open when a later save fails.
  HPIProject *third = HPITaskUtils::createSolution("u", mDir.string(), true, false);
  EXPECT_NE(mgr->getGeneration(), failedGeneration);
  mgr->saveProject(third);
  EXPECT_TRUE(weakBefore.expired()) << "freed once the new one was saved";
  const int fd = ::open((third->getProjectFile() + ".lock").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_THROW(mgr->saveProject(third), HEXError);
  ::close(fd);
  EXPECT_EQ(mgr->getCurrentProject(), third);
}

} // namespace
