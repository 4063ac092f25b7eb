// Writes a container archive (pax tar) into an open file: folders and
// files with fixed owners and the modes 0755 and 0644, so the archive says
// nothing of who made it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct archive;

class HKPQArchiveWriter {
public:
  using DataSource = std::function<void(const std::function<void(const char *, std::size_t)> &)>;

  // head starts every error text.
  HKPQArchiveWriter(int fd, std::string head);
  ~HKPQArchiveWriter();
  HKPQArchiveWriter(const HKPQArchiveWriter &) = delete;
  HKPQArchiveWriter &operator=(const HKPQArchiveWriter &) = delete;

  void addDir(const std::string &path, std::int64_t mtime);
  // data must deliver exactly size bytes.
  void addFile(const std::string &path, std::int64_t size, bool executable, std::int64_t mtime, const DataSource &data);
  void addText(const std::string &path, const std::string &text, std::int64_t mtime);
  // Finishes the archive; HEXError when it could not be written whole.
  void close();

private:
  [[noreturn]] void fail(const std::string &what) const;

  std::string mHead;
  struct archive *mArchive = nullptr;
};
