// A file descriptor closed when its owner goes, and whole writes to one.
#pragma once

#include <cerrno>
#include <cstddef>

#include <unistd.h>

class HUTOwnedFd {
public:
  explicit HUTOwnedFd(int fd = -1) : mFd(fd) {}
  ~HUTOwnedFd() { reset(-1); }
  HUTOwnedFd(const HUTOwnedFd &) = delete;
  HUTOwnedFd &operator=(const HUTOwnedFd &) = delete;
  int get() const { return mFd; }
  void reset(int fd) {
    if (mFd >= 0)
      ::close(mFd);
    mFd = fd;
  }
  int release() {
    const int fd = mFd;
    mFd = -1;
    return fd;
  }

private:
  int mFd;
};

// Writes all n bytes, again after an interruption; false with errno set
// when it cannot.
inline bool HUTWriteAll(int fd, const char *p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR)
      continue;
    if (w <= 0) {
      if (w == 0)
        errno = EIO;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}
