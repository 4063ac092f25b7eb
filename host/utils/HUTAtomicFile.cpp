#include "HUTAtomicFile.h"

#include "HEXError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const std::string &what, const std::string &path, int err) {
  throw HEXError("Cannot " + what + " '" + path + "': " + std::strerror(err));
}

void writeAll(int fd, const std::string &text, const std::string &tmp, const std::string &path) {
  const char *p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      int err = n < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(tmp.c_str());
      fail("write", path, err);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void writeWithMode(const std::string &path, const std::string &text, unsigned mode) {
  std::string tmp = path + ".tmpXXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0)
    fail("write", path, errno);
  writeAll(fd, text, tmp, path);
  // mkstemp makes the file private; ours are ordinary files.
  if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    fail("write", path, err);
  }
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    fail("write", path, err);
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    fail("replace", path, err);
  }
}

} // namespace

namespace HUTAtomicFile {

void write(const std::string &path, const std::string &text) { writeWithMode(path, text, 0644); }

void copy(const std::string &from, const std::string &path, unsigned mode) {
  std::ifstream in(from, std::ios::binary);
  if (!in)
    fail("read", from, errno ? errno : ENOENT);
  std::ostringstream data;
  data << in.rdbuf();
  if (in.bad())
    fail("read", from, EIO);
  writeWithMode(path, data.str(), mode);
}

std::string temporaryNameFor(const std::string &path) {
  std::string tmp = path + ".tmpXXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0)
    fail("write", path, errno);
  ::close(fd);
  return tmp;
}

} // namespace HUTAtomicFile
