// Files written whole or not at all: the data goes to a temporary file in
// the same folder, is flushed, and is renamed over the target. A link at
// the target is replaced, never followed.
#pragma once

#include <string>

namespace HUTAtomicFile {

// Throws HEXError naming the path when the file cannot be written; the
// target is then unchanged.
void write(const std::string &path, const std::string &text);

// Copies the file at from to path in the same way; mode is the new file's
// permission bits.
void copy(const std::string &from, const std::string &path, unsigned mode = 0644);

// A temporary name beside path for a file another program writes; the
// caller renames it into place or removes it.
std::string temporaryNameFor(const std::string &path);

// For writers that stream into a descriptor: the temporary file is made
// at construction, commit() flushes it and renames it over the target. A
// writer dropped without commit() removes its temporary file.
class Writer {
public:
  explicit Writer(const std::string &path, unsigned mode = 0644);
  ~Writer();
  Writer(const Writer &) = delete;
  Writer &operator=(const Writer &) = delete;

  int fd() const { return mFd; }
  void write(const std::string &text);
  // HEXError on failure, and the target stays as it was.
  void commit();

private:
  std::string mPath;
  std::string mTemp;
  unsigned mMode;
  int mFd = -1;
};

} // namespace HUTAtomicFile
