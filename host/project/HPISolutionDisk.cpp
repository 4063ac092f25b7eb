#include "HPISolutionDisk.h"

#include "HEXError.h"
#include "HPIPageMemory.h"
#include "HUTOwnedFd.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace HPISolutionDisk {

bool Stamp::operator==(const Stamp &o) const {
  return device == o.device && inode == o.inode && size == o.size && mtimeNs == o.mtimeNs;
}

namespace {

// How long a save waits for another process's save to finish.
constexpr std::chrono::milliseconds kLockWait(3000);
constexpr std::chrono::milliseconds kLockPoll(10);

using Fd = HUTOwnedFd;

std::string why() { return std::strerror(errno); }

Stamp stampOf(const struct stat &st) {
  Stamp s;
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.size = static_cast<std::uint64_t>(st.st_size);
  s.mtimeNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return s;
}

// Why a file of this kind is no solution file; empty for a regular file.
std::string kindProblem(const struct stat &st) {
  if (S_ISREG(st.st_mode))
    return "";
  if (S_ISDIR(st.st_mode))
    return "it is a folder";
  if (S_ISFIFO(st.st_mode))
    return "it is a FIFO, not a regular file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
    return "it is a device, not a regular file";
  if (S_ISSOCK(st.st_mode))
    return "it is a socket, not a regular file";
  return "it is not a regular file";
}

void checkReadable(const struct stat &st, const std::string &head) {
  const std::string problem = kindProblem(st);
  if (!problem.empty())
    throw HEXError(head + problem);
  if (static_cast<std::uint64_t>(st.st_size) > kMaxFileSize)
    throw HEXError(head + "it is larger than 1 GB (" + std::to_string(st.st_size) + " bytes)");
}

std::string randomSuffix() {
  // Mixed with the pid at each call: forked processes share the engine's
  // state, and O_EXCL settles any name they still share.
  static thread_local std::mt19937_64 engine(std::random_device{}());
  char text[17];
  std::snprintf(text, sizeof text, "%016llx",
                static_cast<unsigned long long>(engine() ^ (std::uint64_t(::getpid()) << 40)));
  return text;
}

bool writeAll(int fd, const std::string &bytes) { return HUTWriteAll(fd, bytes.data(), bytes.size()); }

// The advisory lock "<name>.lock" beside the solution file, held while the
// object lives. The file stays and holds the pid of the last holder.
class SaveLock {
public:
  SaveLock(int dirFd, const std::string &name, const std::string &head) : mName(name + ".lock") {
    const int flags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::openat(dirFd, mName.c_str(), O_RDWR | flags, 0666);
    // A lock file of another user may be ours to lock but not to write.
    if (fd < 0 && errno == EACCES)
      fd = ::openat(dirFd, mName.c_str(), O_RDONLY | flags, 0666);
    if (fd < 0 && errno == ELOOP)
      throw HEXError(head + "its lock file '" + mName + "' is a symbolic link");
    if (fd < 0)
      throw HEXError(head + "cannot open its lock file '" + mName + "': " + why());
    mFd.reset(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0)
      throw HEXError(head + "cannot examine its lock file '" + mName + "': " + why());
    // Written to below: a hard link planted here must not lead elsewhere.
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1)
      throw HEXError(head + "its lock file '" + mName + "' is not a plain file");

    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR)
        throw HEXError(head + "cannot lock '" + mName + "': " + why());
      if (std::chrono::steady_clock::now() >= deadline) {
        const std::string holder = otherPid(fd);
        throw HEXError(head + "another process" + (holder.empty() ? std::string() : " (pid " + holder + ")") +
                       " is saving it and holds '" + mName + "'; try again");
      }
      std::this_thread::sleep_for(kLockPoll);
    }
    mLastHolder = otherPid(fd);
    const std::string mine = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0)
      (void)!::pwrite(fd, mine.data(), mine.size(), 0);
  }

  // The pid of the holder before this one, when it was another process.
  const std::string &lastHolder() const { return mLastHolder; }

private:
  static std::string otherPid(int fd) {
    char text[24] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
      return "";
    std::string pid(text, static_cast<std::size_t>(n));
    pid.erase(pid.find_last_not_of(" \n") + 1);
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid == std::to_string(::getpid()))
      return "";
    return pid;
  }

  std::string mName;
  std::string mLastHolder;
  Fd mFd; // closing it releases the lock
};

} // namespace

int createExclusive(int dirFd, const std::string &base, unsigned mode, const std::function<std::string()> &suffix,
                    std::string &name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = base + suffix();
    const int fd = ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                            static_cast<mode_t>(mode));
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
  errno = EEXIST;
  return -1;
}

namespace {

// Reads the regular file at path into bytes (reserve(n) and append(data, n)).
template <class Bytes> void readInto(const std::string &path, const std::string &head, Stamp &stamp, Bytes &bytes) {
  // Examined before it is opened: opening a FIFO or a device may block or
  // act on the device.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0)
    throw HEXError(head + why());
  checkReadable(st, head);
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0)
    throw HEXError(head + why());
  // The name may have been pointed elsewhere in between.
  if (::fstat(fd.get(), &st) != 0)
    throw HEXError(head + why());
  checkReadable(st, head);
  stamp = stampOf(st);

  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char chunk[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      throw HEXError(head + why());
    if (n == 0)
      break;
    bytes.append(chunk, static_cast<std::size_t>(n));
    if (bytes.size() > kMaxFileSize)
      throw HEXError(head + "it is larger than 1 GB");
  }
}

} // namespace

std::string readFile(const std::string &path, const std::string &head, Stamp &stamp) {
  std::string bytes;
  readInto(path, head, stamp, bytes);
  return bytes;
}

void readFile(const std::string &path, const std::string &head, Stamp &stamp, HPIPageMemory::Buffer &bytes) {
  readInto(path, head, stamp, bytes);
}

Stamp replaceFile(const std::string &path, const std::string &bytes, const std::optional<Stamp> &expected,
                  const std::string &head) {
  const fs::path file(path);
  const std::string name = file.filename().string();
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  // Every later step works on this folder, whatever its path comes to name.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0)
    throw HEXError(head + "cannot open its folder: " + why());
  SaveLock lock(dir.get(), name, head);

  struct stat old;
  const bool keepMode = ::fstatat(dir.get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);

  std::string tmpName;
  Fd out(createExclusive(dir.get(), name + ".tmp-", 0666, randomSuffix, tmpName));
  if (out.get() < 0)
    throw HEXError(head + "cannot create a temporary file beside it: " + why());
  struct Cleanup {
    int dirFd;
    const std::string &name;
    bool armed;
    ~Cleanup() {
      if (armed)
        ::unlinkat(dirFd, name.c_str(), 0);
    }
  } cleanup{dir.get(), tmpName, true};
  const std::string tmpPath = (folder / tmpName).string();

  if (keepMode && ::fchmod(out.get(), old.st_mode & 0777) != 0)
    throw HEXError(head + "cannot set the mode of '" + tmpPath + "': " + why());
  if (!writeAll(out.get(), bytes))
    throw HEXError(head + "writing '" + tmpPath + "' failed: " + why());
  // On disk before the rename makes it the solution file, so a crash cannot
  // leave an empty solution behind.
  if (::fsync(out.get()) != 0)
    throw HEXError(head + "cannot flush '" + tmpPath + "': " + why());

  // Checked last, under the lock: no save of another process can come
  // between this check and the rename.
  if (expected) {
    struct stat now;
    if (::fstatat(dir.get(), name.c_str(), &now, 0) == 0) {
      if (stampOf(now) != *expected)
        throw HEXError(
            head + "the file was changed since this process read or last saved it" +
            (lock.lastHolder().empty() ? std::string() : " (last saved by process " + lock.lastHolder() + ")") +
            "; it is left as it is. Open the solution again to take up those changes.");
    } else if (errno != ENOENT) {
      throw HEXError(head + why());
    }
  }
  struct stat written;
  if (::fstat(out.get(), &written) != 0)
    throw HEXError(head + "cannot examine '" + tmpPath + "': " + why());
  if (::renameat(dir.get(), tmpName.c_str(), dir.get(), name.c_str()) != 0)
    throw HEXError(head + why());
  cleanup.armed = false;
  // Make the rename itself durable; the file is already complete either way.
  ::fsync(dir.get());
  return stampOf(written);
}

} // namespace HPISolutionDisk
