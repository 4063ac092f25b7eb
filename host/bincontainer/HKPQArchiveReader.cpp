/*
 * Opens a container once and hands out its entries through next(), which refuses a bad one before
 * the caller sees its data. The constructor opens the descriptor and the libarchive handle;
 * rewind() replaces the handle but keeps the descriptor, so a second pass reads the same open file
 * even if the path has since come to name another. readData() and readText() serve the entry
 * next() last returned. Failures are thrown as HEXError.
 */
#include "HKPQArchiveReader.h"

#include "HEXError.h"
#include "HKPQEntryPath.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

HKPQArchiveReader::HKPQArchiveReader(const std::string &path, const HKPQLimits &limits) : mPath(path), mLimits(limits) {
  mFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (mFd < 0)
    throw HEXError(head() + "cannot open it: " + std::strerror(errno));
  struct stat st;
  if (::fstat(mFd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(mFd);
    mFd = -1;
    throw HEXError(head() + "it is not a regular file");
  }
  try {
    // A constructor that throws gets no destructor call, so the descriptor has to be closed here
    // before the error goes on.
    openArchive();
  } catch (...) {
    ::close(mFd);
    mFd = -1;
    throw;
  }
}

HKPQArchiveReader::~HKPQArchiveReader() {
  closeArchive();
  if (mFd >= 0)
    ::close(mFd);
}

std::string HKPQArchiveReader::head() const { return "Kernel object container '" + mPath + "': "; }

void HKPQArchiveReader::fail(const std::string &why) const { throw HEXError(head() + why); }

void HKPQArchiveReader::openArchive() {
  mArchive = archive_read_new();
  if (!mArchive)
    fail("out of memory");
  // Our containers are plain tar: no other format and no decompression,
  // so nothing can expand beyond what the headers claim.
  archive_read_support_format_tar(mArchive);
  if (archive_read_open_fd(mArchive, mFd, 64 * 1024) != ARCHIVE_OK) {
    // The text is copied first because it belongs to the handle that closeArchive() frees.
    const std::string why = archive_error_string(mArchive) ? archive_error_string(mArchive) : "unreadable";
    closeArchive();
    fail("it is no container (" + why + ")");
  }
  mCount = 0;
  mTotal = 0;
}

void HKPQArchiveReader::closeArchive() {
  if (mArchive)
    archive_read_free(mArchive);
  mArchive = nullptr;
}

void HKPQArchiveReader::rewind() {
  closeArchive();
  // The new handle reads on from the descriptor's position, which the last pass has moved, so it
  // goes back to 0 before openArchive().
  if (::lseek(mFd, 0, SEEK_SET) != 0)
    fail(std::string("cannot read it again: ") + std::strerror(errno));
  openArchive();
}

bool HKPQArchiveReader::next(HKPQEntry &entry) {
  struct archive_entry *e = nullptr;
  const int rc = archive_read_next_header(mArchive, &e);
  if (rc == ARCHIVE_EOF)
    return false;
  // ARCHIVE_WARN is refused here too, not just fatal errors.
  if (rc != ARCHIVE_OK) {
    const char *why = archive_error_string(mArchive);
    fail(std::string("it is damaged (") + (why ? why : "bad header") + ")");
  }
  if (++mCount > mLimits.maxEntries)
    fail("it holds more than " + std::to_string(mLimits.maxEntries) + " entries");
  const char *name = archive_entry_pathname(e);
  std::string path = name ? name : "";
  const std::string shown = "entry '" + path + "' ";
  if (archive_entry_hardlink(e) || archive_entry_symlink(e))
    fail(shown + "is a link; a container holds only files and folders");
  const mode_t type = archive_entry_filetype(e);
  if (type != AE_IFREG && type != AE_IFDIR)
    fail(shown + "is neither a file nor a folder");
  entry.isDir = type == AE_IFDIR;
  if (entry.isDir && !path.empty() && path.back() == '/')
    path.pop_back();
  const std::string why = HKPQEntryPath::problem(path);
  if (!why.empty())
    fail(shown + why);
  if (!archive_entry_size_is_set(e) || archive_entry_size(e) < 0)
    fail(shown + "has no size");
  entry.path = path;
  entry.size = entry.isDir ? 0 : archive_entry_size(e);
  // mTotal stays within the cap, so the subtraction cannot go negative, while adding a huge
  // claimed size to mTotal could overflow. With a cap of 100 and 90 taken, 10 passes and 11 is
  // refused.
  if (entry.size > mLimits.maxTotalBytes - mTotal)
    fail(shown + "makes it larger than " + std::to_string(mLimits.maxTotalBytes) + " bytes");
  mTotal += entry.size;
  entry.executable = (archive_entry_perm(e) & 0100) != 0;
  entry.mtime = archive_entry_mtime(e);
  return true;
}

void HKPQArchiveReader::readData(const std::function<void(const char *, std::size_t)> &sink) {
  std::vector<char> buf(64 * 1024);
  while (true) {
    const la_ssize_t n = archive_read_data(mArchive, buf.data(), buf.size());
    if (n == 0)
      return;
    if (n < 0) {
      const char *why = archive_error_string(mArchive);
      fail(std::string("it is damaged (") + (why ? why : "short data") + ")");
    }
    sink(buf.data(), static_cast<std::size_t>(n));
  }
}

// Sets no limit of its own: the caller checks entry.size first, as scan() does for the manifest.
std::string HKPQArchiveReader::readText() {
  std::string text;
  readData([&text](const char *p, std::size_t n) { text.append(p, n); });
  return text;
}
