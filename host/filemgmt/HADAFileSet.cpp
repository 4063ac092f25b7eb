#include "HADAFileSet.h"

#include "HDDASrcFile.h"
#include "HDDASrcFilter.h"
#include "HDDATypeMgr.h"
#include "HDGUIStatus.h"
#include "HEXError.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Regular files of a directory in name order, so a set fills the same way
// on every machine.
void collectDir(const fs::path &dir, bool recurse, std::vector<std::string> &out) {
  std::vector<fs::path> entries;
  std::error_code ec;
  // With the error_code forms, a failed open or step ends the loop instead of throwing, and the
  // check below reports it, so a partly read directory is not taken as complete.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(it->path());
  if (ec)
    throw HEXError("Cannot read directory '" + dir.string() + "': " + ec.message());
  std::sort(entries.begin(), entries.end());
  // Recursing inside the sorted loop puts a folder's files at the folder's own place: a.c, a
  // folder b holding x.c, and c.c give a.c, b/x.c, c.c.
  for (const fs::path &p : entries) {
    // One status per entry answers both questions (links followed).
    const fs::file_status st = fs::status(p, ec);
    // An entry that is neither a directory nor a regular file, such as a dangling link or a
    // socket, is passed over without an error.
    if (fs::is_directory(st)) {
      if (recurse)
        collectDir(p, recurse, out);
    } else if (fs::is_regular_file(st)) {
      out.push_back(p.string());
    }
  }
}

} // namespace

HADAFileSet::HADAFileSet(HADAFileMgr *fileMgr, std::string name) : mFileMgr(fileMgr), mName(std::move(name)) {}

HADAFileSet::~HADAFileSet() = default;

void HADAFileSet::addSrcFilesAndDirs(const HSTVector<std::string> &names, bool recurseDirs,
                                     HSTVector<HDDASrcFile *> &added, HDGUIStatus &status, bool /*reserved*/) {
  // Expand and check everything first: a bad name leaves the set unchanged.
  std::vector<std::string> paths;
  for (const std::string &name : names) {
    std::error_code ec;
    const fs::file_status st = fs::status(name, ec);
    // A directory named here is read in either case; recurseDirs only decides about the folders
    // inside it.
    if (fs::is_directory(st)) {
      collectDir(name, recurseDirs, paths);
      continue;
    }
    if (!fs::exists(st))
      throw HEXError("File '" + name + "' does not exist");
    paths.push_back(name);
  }
  HDDATypeMgr *types = HDDATypeMgr::getGlobal();
  for (const std::string &path : paths) {
    // A cancel takes effect between files; those already added stay in the set and are listed in
    // added.
    if (status.isCancelled())
      break;
    if (HDDASrcFile *file = addSrcFile(path, types->getDefaultSFT(path), "", true))
      added.push_back(file);
  }
}

HDDASrcFile *HADAFileSet::addSrcFile(const std::string &path, const HDDASrcFileType *type, const std::string &library,
                                     bool enabled) {
  if (!type)
    type = HDDATypeMgr::getGlobal()->getDefaultSFT(path);
  // Made first and dropped again for a path already here, so that one
  // look-up both checks the path and files the new one under it.
  auto file = std::make_unique<HDDASrcFile>(this, path, type, library);
  file->setEnabled(enabled);
  const auto [at, added] = mByPath.emplace(file->getName(), file.get());
  if (!added)
    return nullptr;
  try {
    mFiles.push_back(std::move(file));
  } catch (...) {
    mByPath.erase(at);
    throw;
  }
  return mFiles.back().get();
}

void HADAFileSet::reserveSrcFiles(std::size_t more) {
  const std::size_t needed = mFiles.size() + more;
  // Grown by at least half again, so that many small reservations stay
  // linear in all.
  if (needed > mFiles.capacity())
    mFiles.reserve(std::max(needed, mFiles.capacity() + mFiles.capacity() / 2));
  mByPath.reserve(needed);
}

HDDASrcFile *HADAFileSet::findSrcFile(const std::string &path) const {
  auto found = mByPath.find(path);
  return found == mByPath.end() ? nullptr : found->second;
}

void HADAFileSet::removeSrcFiles(const HSTVector<HDDASrcFile *> &files) {
  // Compared by address only: a file given twice is already gone the
  // second time.
  for (HDDASrcFile *file : files) {
    auto it = std::find_if(mFiles.begin(), mFiles.end(),
                           [file](const std::unique_ptr<HDDASrcFile> &f) { return f.get() == file; });
    if (it == mFiles.end())
      continue;
    // The map entry goes first, because erasing the vector element destroys the file whose name is
    // read here.
    mByPath.erase((*it)->getName());
    mFiles.erase(it);
  }
}

HSTFwdIter<HDDASrcFile *> *HADAFileSet::createSrcFileIter(const HDDASrcFilter *filter) const {
  std::vector<HDDASrcFile *> items;
  for (const auto &f : mFiles)
    if (!filter || filter->passes(*f))
      items.push_back(f.get());
  return new HSTSnapshotIter<HDDASrcFile *>(std::move(items));
}

std::size_t HADAFileSet::srcFileCount(const HDDASrcFilter *filter) const {
  std::size_t n = 0;
  for (const auto &f : mFiles)
    if (!filter || filter->passes(*f))
      ++n;
  return n;
}

std::size_t HADAFileSet::refreshSrcs() {
  // Counting starts over on each call, so a file that has come back is no longer missing.
  mMissing = 0;
  for (const auto &f : mFiles) {
    std::error_code ec;
    if (!fs::exists(f->getName(), ec))
      ++mMissing;
  }
  return mMissing;
}

bool HADAFileSet::owns(const HDDASrcFile *file) const { return file && file->getFileSet() == this; }

void HADAFileSet::setLibrary(const HSTVector<HDDASrcFile *> &files, const std::string &library) {
  for (HDDASrcFile *f : files)
    if (!owns(f))
      throw HEXError("File set '" + mName + "' does not hold the given file");
  for (HDDASrcFile *f : files)
    f->setLibrary(library);
}

void HADAFileSet::setType(const HSTVector<HDDASrcFile *> &files, const HDDASrcFileType *type) {
  if (!type)
    throw HEXError("No source-file type given for file set '" + mName + "'");
  for (HDDASrcFile *f : files)
    if (!owns(f))
      throw HEXError("File set '" + mName + "' does not hold the given file");
  for (HDDASrcFile *f : files)
    f->setFileType(type);
}
