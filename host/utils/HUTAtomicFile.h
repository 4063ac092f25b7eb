// Files written whole or not at all: the data goes to a temporary file in
// the same folder, is flushed, and is renamed over the target. A link at
// the target is replaced, never followed.
#pragma once

#include <string>

namespace HUTAtomicFile {

// Throws HEXError naming the path when the file cannot be written; the
// target is then unchanged.
void write(const std::string &path, const std::string &text);

// The whole content of the file at from; HEXError when it cannot be read.
std::string readWhole(const std::string &from);

// For writers that stream into a descriptor: the temporary file is made
// at construction, commit() flushes it and renames it over the target. A
// writer dropped without commit() removes its temporary file.
class Writer {
public:
  explicit Writer(const std::string &path, unsigned mode = 0644);
  // The file name inside the open folder dirFd (kept open by the caller
  // until commit); shown is the path errors name.
  Writer(int dirFd, const std::string &name, const std::string &shown, unsigned mode = 0644);
  ~Writer();
  Writer(const Writer &) = delete;
  Writer &operator=(const Writer &) = delete;

  int fd() const { return mFd; }
  void write(const std::string &text);
  // HEXError on failure, and the target stays as it was.
  void commit();

private:
  void makeTemporary();

  int mDir;
  std::string mName; // relative to mDir (or a path for the working folder)
  std::string mShown;
  std::string mTemp;
  unsigned mMode;
  int mFd = -1;
};

} // namespace HUTAtomicFile
