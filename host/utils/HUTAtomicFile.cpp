/*
 * Replaces a file by building its new content under a temporary name in the same folder and
 * renaming that over the target. A Writer owns the descriptor and the temporary name from
 * construction on, and its destructor cleans up whichever is still set. write() runs the whole
 * sequence for a text in memory; readWhole() is the reading side.
 */
#include "HUTAtomicFile.h"

#include "HEXError.h"
#include "HUTOwnedFd.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const std::string &what, const std::string &path, int err) {
  throw HEXError("Cannot " + what + " '" + path + "': " + std::strerror(err));
}

// A new name beside name that nothing else holds; the file is created
// private, and never through a link.
int createTemporary(int dir, const std::string &name, std::string &temp) {
  static std::atomic<unsigned long> counter{0};
  static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The counter sets calls in one process apart even when the clock reads the same.
    unsigned long seed = static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                         (static_cast<unsigned long>(::getpid()) << 20) ^ (counter++ * 2654435761UL);
    std::string suffix;
    // Six base-36 digits, lowest first: a seed of 38 gives 2, 1, 0, 0, 0, 0, so the suffix is
    // "cbaaaa".
    for (int i = 0; i < 6; ++i, seed /= 36)
      suffix += digits[seed % 36];
    temp = name + ".tmp" + suffix;
    const int fd = ::openat(dir, temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Only a taken name earns another try; other errors return at once, with errno left for the
    // caller.
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
  errno = EEXIST;
  return -1;
}

} // namespace

namespace HUTAtomicFile {

Writer::Writer(const std::string &path, unsigned mode) : mDir(AT_FDCWD), mName(path), mShown(path), mMode(mode) {
  makeTemporary();
}

Writer::Writer(int dirFd, const std::string &name, const std::string &shown, unsigned mode)
    : mDir(dirFd), mName(name), mShown(shown), mMode(mode) {
  makeTemporary();
}

void Writer::makeTemporary() {
  std::string temp;
  mFd = createTemporary(mDir, mName, temp);
  if (mFd < 0)
    fail("write", mShown, errno);
  mTemp = temp;
}

Writer::~Writer() {
  if (mFd >= 0)
    ::close(mFd);
  if (!mTemp.empty())
    ::unlinkat(mDir, mTemp.c_str(), 0);
}

void Writer::write(const std::string &text) {
  if (!HUTWriteAll(mFd, text.data(), text.size()))
    fail("write", mShown, errno);
}

void Writer::commit() {
  // The temporary file is private; ours are ordinary files.
  if (::fchmod(mFd, mMode) != 0 || ::fsync(mFd) != 0)
    fail("write", mShown, errno);
  // Given up before close, so that a throw below does not make the destructor close the same
  // number twice.
  const int fd = mFd;
  mFd = -1;
  if (::close(fd) != 0)
    fail("write", mShown, errno);
  if (::renameat(mDir, mTemp.c_str(), mDir, mName.c_str()) != 0)
    fail("replace", mShown, errno);
  // The temporary name is gone after the rename; clearing it leaves the destructor nothing to
  // unlink.
  mTemp.clear();
  // Makes the rename itself durable; the file is complete either way.
  if (mDir != AT_FDCWD) {
    ::fsync(mDir);
    return;
  }
  const std::filesystem::path parent = std::filesystem::path(mName).parent_path();
  const int dir = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

void write(const std::string &path, const std::string &text) {
  Writer file(path);
  file.write(text);
  file.commit();
}

std::string readWhole(const std::string &from) {
  std::ifstream in(from, std::ios::binary);
  if (!in)
    fail("read", from, errno ? errno : ENOENT);
  std::ostringstream data;
  // An empty file sets the fail state on data, not on in, so it still reads as an empty string.
  data << in.rdbuf();
  if (in.bad())
    fail("read", from, EIO);
  return data.str();
}

} // namespace HUTAtomicFile
