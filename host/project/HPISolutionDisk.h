// The solution file on disk: bounded reads of regular files only, and
// replacement under an advisory lock through a fresh temporary file, so a
// save never follows a planted link, never leaves a half-written file and
// never overwrites a save of another process unseen.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace HPIPageMemory {
class Buffer;
}

namespace HPISolutionDisk {

// Larger solution files are refused unread.
constexpr std::uint64_t kMaxFileSize = std::uint64_t(1) << 30;

// Tells one version of a file from another: every save makes a new file,
// and an edit in place changes the modification time.
struct Stamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t mtimeNs = 0;
  bool operator==(const Stamp &o) const;
  bool operator!=(const Stamp &o) const { return !(*this == o); }
};

// The bytes of the regular file at path (links followed) and the stamp of
// what was read. Anything else (folder, FIFO, device, socket) and files over
// kMaxFileSize are refused at once: throws HEXError with "<head><reason>".
std::string readFile(const std::string &path, const std::string &head, Stamp &stamp);
// The same into pages of their own (see HPIPageMemory), for a reader whose
// buffer must not stay behind in the heap.
void readFile(const std::string &path, const std::string &head, Stamp &stamp, HPIPageMemory::Buffer &bytes);

// Replaces the file at path with bytes and returns the stamp of the new
// file. The folder must exist. Under the lock "<path>.lock", and only while
// the file there is still known (unchanged since expected, or anything when
// expected is empty), the bytes go to a new file of the old file's mode
// (the umask's default for a new one), are synced and renamed over path.
// On failure throws HEXError with "<head><reason>" and path is unchanged.
Stamp replaceFile(const std::string &path, const std::string &bytes, const std::optional<Stamp> &expected,
                  const std::string &head);

// Creates a new file "<base><suffix()>" in the folder dirFd with O_EXCL,
// trying further suffixes while the name is taken; never opens or follows
// what already exists. Returns the descriptor and sets name, or -1 with
// errno set.
int createExclusive(int dirFd, const std::string &base, unsigned mode, const std::function<std::string()> &suffix,
                    std::string &name);

} // namespace HPISolutionDisk
