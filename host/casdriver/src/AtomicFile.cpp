#include "AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace casdriver {

namespace {

[[noreturn]] void fail(const std::string &what, const std::string &path) {
  throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

} // namespace

namespace {

// Writes text to the new file made from tmpl (mkstemp), flushed; the file
// is removed again on failure. path names the target in messages.
void writeTemporary(std::string &tmpl, const std::string &path, const std::string &text) {
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0)
    fail("cannot create a temporary file for", path);
  const char *p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      int saved = errno;
      ::close(fd);
      ::unlink(tmpl.c_str());
      errno = saved;
      fail("cannot write", path);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // mkstemp makes the file private; a generated header is an ordinary file.
  if (::fchmod(fd, 0644) != 0) {
    int saved = errno;
    ::close(fd);
    ::unlink(tmpl.c_str());
    errno = saved;
    fail("cannot write", path);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int saved = errno;
    ::unlink(tmpl.c_str());
    errno = saved;
    fail("cannot write", path);
  }
}

} // namespace

void writeFileAtomically(const std::string &path, const std::string &text) {
  std::string tmpl = path + ".tmpXXXXXX";
  writeTemporary(tmpl, path, text);
  if (std::rename(tmpl.c_str(), path.c_str()) != 0) {
    int saved = errno;
    ::unlink(tmpl.c_str());
    errno = saved;
    fail("cannot replace", path);
  }
}

std::string stageFile(const std::string &dir, const std::string &text) {
  std::string tmpl = (std::filesystem::path(dir) / ".cas-write-XXXXXX").string();
  writeTemporary(tmpl, dir, text);
  return tmpl;
}

void commitFile(const std::string &staged, const std::string &path) {
  if (std::rename(staged.c_str(), path.c_str()) != 0) {
    int saved = errno;
    ::unlink(staged.c_str());
    errno = saved;
    fail("cannot replace", path);
  }
}

void discardFile(const std::string &staged) noexcept { ::unlink(staged.c_str()); }

} // namespace casdriver
