/*
 * Replaces files by writing a temporary file beside the target and renaming it over, so the target
 * holds either the old or the complete new content. A Writer is used in the order construct,
 * write, commit; if it is destroyed before the rename, the temporary file is removed and the
 * target stays untouched.
 */
#include "HUTAtomicFile.h"

#include "HEXError.h"

#include <cerrno>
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

} // namespace

namespace HUTAtomicFile {

Writer::Writer(const std::string &path, unsigned mode) : mPath(path), mMode(mode) {
  // The same directory keeps the rename within one file system.
  std::string tmp = path + ".tmpXXXXXX";
  mFd = ::mkstemp(tmp.data());
  if (mFd < 0)
    fail("write", path, errno);
  mTemp = tmp;
}

Writer::~Writer() {
  if (mFd >= 0)
    ::close(mFd);
  if (!mTemp.empty())
    ::unlink(mTemp.c_str());
}

void Writer::write(const std::string &text) {
  const char *p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(mFd, p, left);
    if (n < 0 && errno == EINTR)
      continue;
    // A write of 0 bytes counts as an I/O error, so the loop cannot spin forever.
    if (n <= 0)
      fail("write", mPath, n < 0 ? errno : EIO);
    // Writes may be partial: 4 of 10 bytes taken leaves 6 for the next round.
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void Writer::commit() {
  // mkstemp makes the file private; ours are ordinary files.
  if (::fchmod(mFd, mMode) != 0 || ::fsync(mFd) != 0)
    fail("write", mPath, errno);
  const int fd = mFd;
  // Cleared before closing, so the destructor does not close the descriptor again if close reports
  // an error.
  mFd = -1;
  if (::close(fd) != 0)
    fail("write", mPath, errno);
  if (std::rename(mTemp.c_str(), mPath.c_str()) != 0)
    fail("replace", mPath, errno);
  // The temporary name is gone after the rename, so the destructor has nothing to unlink.
  mTemp.clear();
  // Makes the rename itself durable; the file is complete either way.
  const std::filesystem::path parent = std::filesystem::path(mPath).parent_path();
  const int dir = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY);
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

void copy(const std::string &from, const std::string &path, unsigned mode) {
  std::ifstream in(from, std::ios::binary);
  if (!in)
    fail("read", from, errno ? errno : ENOENT);
  // The source is read completely before the Writer exists, so a read error creates no temporary
  // file.
  std::ostringstream data;
  data << in.rdbuf();
  if (in.bad())
    fail("read", from, EIO);
  Writer file(path, mode);
  file.write(data.str());
  file.commit();
}

// The empty file stays on disk to reserve the name; the caller must rename or remove it.
std::string temporaryNameFor(const std::string &path) {
  std::string tmp = path + ".tmpXXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0)
    fail("write", path, errno);
  ::close(fd);
  return tmp;
}

} // namespace HUTAtomicFile
