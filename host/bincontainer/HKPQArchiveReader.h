// Strict reading of a kernel object container's archive: only tar formats,
// no compression, only regular files and folders with safe relative paths,
// and a cap on the number of entries and the bytes they claim. Every entry
// is checked as its header is read, before any of its data.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct archive;

struct HKPQLimits {
  std::size_t maxEntries = 10000;
  std::int64_t maxTotalBytes = std::int64_t(2) << 30;
  std::int64_t maxManifestBytes = 1 << 20;
};

struct HKPQEntry {
  std::string path; // without a trailing '/'
  bool isDir = false;
  std::int64_t size = 0;
  bool executable = false;
  std::int64_t mtime = 0;
};

class HKPQArchiveReader {
public:
  // HEXError when the file cannot be opened or is no archive.
  HKPQArchiveReader(const std::string &path, const HKPQLimits &limits);
  ~HKPQArchiveReader();
  HKPQArchiveReader(const HKPQArchiveReader &) = delete;
  HKPQArchiveReader &operator=(const HKPQArchiveReader &) = delete;

  // The next entry, checked; false at the end of the archive. HEXError for
  // a refused entry or a damaged archive.
  bool next(HKPQEntry &entry);
  // Hands the current entry's data to sink in pieces.
  void readData(const std::function<void(const char *, std::size_t)> &sink);
  // Reads the current entry's data whole (it must be a small one).
  std::string readText();
  // Starts again at the first entry.
  void rewind();

  // The text every error about this container begins with.
  std::string head() const;

private:
  void openArchive();
  void closeArchive();
  [[noreturn]] void fail(const std::string &why) const;

  std::string mPath;
  HKPQLimits mLimits;
  int mFd = -1;
  struct archive *mArchive = nullptr;
  std::size_t mCount = 0;
  std::int64_t mTotal = 0;
};
