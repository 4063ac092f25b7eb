// A file written whole or not at all: the data goes to a temporary file in
// the target's folder, which commit() flushes to disk and renames over the
// target. A file dropped without commit() is removed, so a failed write
// leaves the old target as it was.
#pragma once

#include <string>

class HUTAtomicFile {
public:
  // Creates the temporary file; HEXError when the folder cannot take it.
  explicit HUTAtomicFile(const std::string &target);
  ~HUTAtomicFile();
  HUTAtomicFile(const HUTAtomicFile &) = delete;
  HUTAtomicFile &operator=(const HUTAtomicFile &) = delete;

  // The temporary file's descriptor, for writers that take one.
  int fd() const { return mFd; }
  const std::string &tempPath() const { return mTemp; }
  // Appends text; HEXError on a short write.
  void write(const std::string &text);
  // Flushes, closes and renames over the target; HEXError on failure, and
  // the target stays as it was.
  void commit();

  // Writes text to path in one go.
  static void writeWhole(const std::string &path, const std::string &text);

private:
  std::string mTarget;
  std::string mTemp;
  int mFd = -1;
};
