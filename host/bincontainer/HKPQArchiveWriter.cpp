/*
 * Builds a pax archive entry by entry on a descriptor the caller opened and still has to close.
 * Each add call writes a header with a fixed size, then the data, which arrives through a callback
 * and is counted against that size. close() has to follow the last entry, since it writes the
 * archive's end and reports a late write error. Failures are thrown as HEXError, beginning with
 * the caller's head text.
 */
#include "HKPQArchiveWriter.h"

#include "HEXError.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <utility>

namespace {

// Frees the entry on the way out of addDir() and addFile(), also when fail() throws.
struct EntryFree {
  void operator()(struct archive_entry *e) const { archive_entry_free(e); }
};
using Entry = std::unique_ptr<struct archive_entry, EntryFree>;

Entry makeEntry(const std::string &path, mode_t type, int perm, std::int64_t size, std::int64_t mtime) {
  Entry e(archive_entry_new());
  archive_entry_set_pathname(e.get(), path.c_str());
  archive_entry_set_filetype(e.get(), type);
  archive_entry_set_perm(e.get(), perm);
  archive_entry_set_size(e.get(), size);
  archive_entry_set_mtime(e.get(), static_cast<time_t>(mtime), 0);
  archive_entry_set_uid(e.get(), 0);
  archive_entry_set_gid(e.get(), 0);
  return e;
}

} // namespace

HKPQArchiveWriter::HKPQArchiveWriter(int fd, std::string head) : mHead(std::move(head)) {
  mArchive = archive_write_new();
  if (!mArchive)
    throw HEXError(mHead + "out of memory");
  if (archive_write_set_format_pax(mArchive) != ARCHIVE_OK || archive_write_add_filter_none(mArchive) != ARCHIVE_OK ||
      archive_write_open_fd(mArchive, fd) != ARCHIVE_OK)
    fail("cannot start the archive");
}

HKPQArchiveWriter::~HKPQArchiveWriter() {
  if (mArchive)
    archive_write_free(mArchive);
}

void HKPQArchiveWriter::fail(const std::string &what) const {
  const char *why = mArchive ? archive_error_string(mArchive) : nullptr;
  throw HEXError(mHead + what + (why ? std::string(": ") + why : std::string()));
}

void HKPQArchiveWriter::addDir(const std::string &path, std::int64_t mtime) {
  Entry e = makeEntry(path, AE_IFDIR, 0755, 0, mtime);
  if (archive_write_header(mArchive, e.get()) != ARCHIVE_OK)
    fail("cannot write entry '" + path + "'");
}

void HKPQArchiveWriter::addFile(const std::string &path, std::int64_t size, bool executable, std::int64_t mtime,
                                const DataSource &data) {
  Entry e = makeEntry(path, AE_IFREG, executable ? 0755 : 0644, size, mtime);
  if (archive_write_header(mArchive, e.get()) != ARCHIVE_OK)
    fail("cannot write entry '" + path + "'");
  std::int64_t written = 0;
  data([&](const char *p, std::size_t n) {
    // Compares with what is left of the promised size, before writing. With size 10 and 8 written,
    // a piece of 2 passes and one of 3 is refused.
    if (static_cast<std::int64_t>(n) > size - written)
      fail("'" + path + "' grew while it was added");
    if (archive_write_data(mArchive, p, n) != static_cast<la_ssize_t>(n))
      fail("cannot write entry '" + path + "'");
    written += static_cast<std::int64_t>(n);
  });
  // The header already claims size bytes, so too few are as wrong as too many.
  if (written != size)
    fail("'" + path + "' shrank while it was added");
  if (archive_write_finish_entry(mArchive) != ARCHIVE_OK)
    fail("cannot write entry '" + path + "'");
}

void HKPQArchiveWriter::addText(const std::string &path, const std::string &text, std::int64_t mtime) {
  // Empty text works: the sink gets 0 bytes, and 0 written equals the size.
  addFile(path, static_cast<std::int64_t>(text.size()), false, mtime,
          [&text](const std::function<void(const char *, std::size_t)> &sink) { sink(text.data(), text.size()); });
}

void HKPQArchiveWriter::close() {
  if (archive_write_close(mArchive) != ARCHIVE_OK)
    fail("cannot finish the archive");
}
