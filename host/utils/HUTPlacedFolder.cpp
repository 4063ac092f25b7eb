/*
 * Opens a folder below a root by walking down one step at a time, holding a descriptor for the
 * current level and opening the next relative to it. The last descriptor stays in mFd, and the
 * file operations work relative to it; mPath serves mainly for messages. With Missing::Leave the
 * walk may end early with mFd at -1, so callers check present() before using the folder. Replacing
 * writes go through HUTAtomicFile.
 */
#include "HUTPlacedFolder.h"

#include "HEXError.h"
#include "HUTAtomicFile.h"
#include "HUTOwnedFd.h"
#include "HUTRemoveTree.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// O_NOFOLLOW covers only the last component of a name, which is enough because each open here
// passes a single component.
const int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A slash would let the *at calls walk into another folder, and a NUL would cut the name short at
// c_str().
void checkName(const std::string &name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos)
    throw HEXError("Refusing to use '" + name + "': not a plain file name");
}

[[noreturn]] void fail(const std::string &what, const std::string &path, int err) {
  throw HEXError("Cannot " + what + " '" + path + "': " + std::strerror(err));
}

} // namespace

HUTPlacedFolder::HUTPlacedFolder(const std::string &root, const std::string &folder, Missing missing) {
  std::error_code ec;
  const fs::path absRoot = fs::absolute(root, ec).lexically_normal();
  const fs::path absFolder = fs::absolute(folder, ec).lexically_normal();
  // Purely textual: root /a/b with folder /a/b/c/d gives c/d, while /a/x gives ../x and /a/b
  // itself gives ".", both refused.
  const fs::path rel = absFolder.lexically_relative(absRoot);
  if (rel.empty() || rel == "." || *rel.begin() == "..")
    throw HEXError("Refusing to use '" + folder + "': it is not a folder inside '" + root + "'");
  if (missing == Missing::Create)
    fs::create_directories(absRoot, ec);
  // Resolves links in the root only; the steps in rel are walked below without following any. It
  // also reports a root that could not be created above.
  const fs::path canonicalRoot = fs::canonical(absRoot, ec);
  if (ec) {
    if (missing == Missing::Leave && ec == std::errc::no_such_file_or_directory)
      return;
    throw HEXError("Cannot use folder '" + root + "': " + ec.message());
  }
  mRoot = canonicalRoot.string();
  HUTOwnedFd dir(::open(mRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0)
    fail("open folder", mRoot, errno);
  fs::path walked = canonicalRoot;
  for (const fs::path &step : rel) {
    if (step.empty() || step == ".")
      continue;
    walked /= step;
    int next = ::openat(dir.get(), step.c_str(), kDirFlags);
    // Another process may create the step between the two calls, so EEXIST is accepted. The second
    // open uses the same flags and still refuses a link.
    if (next < 0 && errno == ENOENT) {
      if (missing == Missing::Leave)
        return;
      if (::mkdirat(dir.get(), step.c_str(), 0755) != 0 && errno != EEXIST) {
        const int err = errno;
        fail("create folder", walked.string(), err);
      }
      next = ::openat(dir.get(), step.c_str(), kDirFlags);
    }
    if (next < 0) {
      // Saved first, since fstatat may overwrite errno. The link test precedes the ENOTDIR test
      // because opening a link with these flags can itself report ENOTDIR.
      const int err = errno;
      struct stat st;
      if (::fstatat(dir.get(), step.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        throw HEXError("Refusing to use '" + folder + "': '" + walked.string() +
                       "' is a symbolic link; the tool writes only into real folders inside '" + mRoot + "'");
      if (err == ENOTDIR)
        throw HEXError("Refusing to use '" + folder + "': '" + walked.string() + "' is not a folder");
      fail("open folder", walked.string(), err);
    }
    // Closes the parent level only now that the child is open.
    dir.reset(next);
  }
  // Ownership passes to the object only after the full walk; a throw or early return before this
  // closes the descriptor through dir.
  mFd = dir.release();
  mPath = walked.string();
}

HUTPlacedFolder::~HUTPlacedFolder() {
  if (mFd >= 0)
    ::close(mFd);
}

HUTPlacedFolder::HUTPlacedFolder(HUTPlacedFolder &&other) noexcept
    : mFd(other.mFd), mPath(std::move(other.mPath)), mRoot(std::move(other.mRoot)) {
  // Leaves the moved-from folder absent, so only one destructor closes the descriptor.
  other.mFd = -1;
}

std::string HUTPlacedFolder::pathOf(const std::string &name) const { return (fs::path(mPath) / name).string(); }

void HUTPlacedFolder::writeFile(const std::string &name, const std::string &text, unsigned mode) const {
  checkName(name);
  // The Writer borrows mFd and does not close it; this folder must stay open until commit()
  // returns.
  HUTAtomicFile::Writer file(mFd, name, pathOf(name), mode);
  file.write(text);
  file.commit();
}

void HUTPlacedFolder::copyFile(const std::string &from, const std::string &name, unsigned mode) const {
  // The source is read fully into memory before the target is touched, and unlike name it is an
  // ordinary path whose links are followed.
  writeFile(name, HUTAtomicFile::readWhole(from), mode);
}

int HUTPlacedFolder::createFile(const std::string &name, unsigned mode) const {
  removeFile(name);
  // O_EXCL makes the open fail if something takes the name again after the removal. The umask
  // applies to mode here, whereas writeFile sets it with fchmod.
  const int fd = ::openat(mFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0)
    fail("write", pathOf(name), errno);
  return fd;
}

void HUTPlacedFolder::removeFile(const std::string &name) const {
  checkName(name);
  struct stat st;
  if (::fstatat(mFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT)
      return;
    fail("remove", pathOf(name), errno);
  }
  if (S_ISDIR(st.st_mode))
    throw HEXError("Refusing to remove '" + pathOf(name) + "': it is a folder");
  // A name that vanished since the status check counts as removed.
  if (::unlinkat(mFd, name.c_str(), 0) != 0 && errno != ENOENT)
    fail("remove", pathOf(name), errno);
}

bool HUTPlacedFolder::readRegularFile(const std::string &name, std::string &text) const {
  checkName(name);
  // O_NONBLOCK keeps the open from waiting on a FIFO without a writer; the fstat below then turns
  // it away. text is unchanged whenever false is returned.
  HUTOwnedFd fd(::openat(mFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ELOOP)
      return false;
    fail("read", pathOf(name), errno);
  }
  struct stat st;
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
    return false;
  text.clear();
  char buf[65536];
  while (true) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      const int err = errno;
      fail("read", pathOf(name), err);
    }
    if (n == 0)
      break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

void HUTPlacedFolder::renameFrom(const HUTPlacedFolder &from, const std::string &fromName,
                                 const std::string &name) const {
  checkName(fromName);
  checkName(name);
  struct stat st;
  if (::fstatat(from.mFd, fromName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    fail("read", from.pathOf(fromName), errno);
  if (!S_ISREG(st.st_mode))
    throw HEXError("Refusing to use '" + from.pathOf(fromName) + "': it is not a regular file");
  // The rename needs both folders on one file system; otherwise it fails and the source stays
  // where it was.
  if (::renameat(from.mFd, fromName.c_str(), mFd, name.c_str()) != 0)
    fail("replace", pathOf(name), errno);
}

HUTPlacedFolder HUTPlacedFolder::makePrivateFolder(const std::string &prefix) const {
  checkName(prefix);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    // With prefix "out-" and process 1234 the names tried are out-1234-0, out-1234-1 and so on,
    // passing over folders left by an earlier process with the same number.
    const std::string name = prefix + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    if (::mkdirat(mFd, name.c_str(), 0700) != 0) {
      if (errno == EEXIST)
        continue;
      fail("create folder", pathOf(name), errno);
    }
    const int fd = ::openat(mFd, name.c_str(), kDirFlags);
    if (fd < 0)
      fail("open folder", pathOf(name), errno);
    return HUTPlacedFolder(fd, pathOf(name), mRoot);
  }
  fail("create folder", pathOf(prefix), EEXIST);
}

void HUTPlacedFolder::removeTree() {
  if (mFd < 0)
    return;
  HUTEmptyFolder(mFd);
  ::close(mFd);
  // Makes present() false, so a second call and the destructor do nothing more.
  mFd = -1;
  ::rmdir(mPath.c_str());
}
