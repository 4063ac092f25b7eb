#include "HUTAtomicFile.h"

#include "HEXError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string folderOf(const std::string &path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

std::string failure(const std::string &what, const std::string &path) {
  return "Cannot " + what + " '" + path + "': " + std::strerror(errno);
}

} // namespace

HUTAtomicFile::HUTAtomicFile(const std::string &target) : mTarget(target) {
  const fs::path file(target);
  if (file.filename().empty())
    throw HEXError("Cannot write '" + target + "': it names a folder");
  std::string pattern = (fs::path(folderOf(target)) / ("." + file.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  mFd = ::mkstemp(name.data());
  if (mFd < 0)
    throw HEXError(failure("create a temporary file for", target));
  mTemp = name.data();
  // mkstemp makes the file private; the target gets the usual mode.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(mFd, 0666 & ~mask);
}

HUTAtomicFile::~HUTAtomicFile() {
  if (mFd >= 0)
    ::close(mFd);
  if (!mTemp.empty())
    ::unlink(mTemp.c_str());
}

void HUTAtomicFile::write(const std::string &text) {
  const char *p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(mFd, p, left);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      throw HEXError(failure("write", mTemp));
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void HUTAtomicFile::commit() {
  if (::fsync(mFd) != 0)
    throw HEXError(failure("flush", mTemp));
  const int fd = mFd;
  mFd = -1;
  if (::close(fd) != 0)
    throw HEXError(failure("close", mTemp));
  if (::rename(mTemp.c_str(), mTarget.c_str()) != 0)
    throw HEXError(failure("replace", mTarget));
  mTemp.clear();
  // Makes the rename itself durable; the file is complete either way.
  const int dir = ::open(folderOf(mTarget).c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

void HUTAtomicFile::writeWhole(const std::string &path, const std::string &text) {
  HUTAtomicFile file(path);
  file.write(text);
  file.commit();
}
