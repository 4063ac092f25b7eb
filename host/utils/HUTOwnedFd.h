// A file descriptor closed when its owner goes.
#pragma once

#include <unistd.h>

class HUTOwnedFd {
public:
  explicit HUTOwnedFd(int fd = -1) : mFd(fd) {}
  ~HUTOwnedFd() {
    if (mFd >= 0)
      ::close(mFd);
  }
  HUTOwnedFd(const HUTOwnedFd &) = delete;
  HUTOwnedFd &operator=(const HUTOwnedFd &) = delete;
  int get() const { return mFd; }

private:
  int mFd;
};
