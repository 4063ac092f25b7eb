// A named set of source files, such as the solution's host sources or a
// kernel's sources. The set owns its files; the file manager owns the set.
#pragma once

#include "HDDASrcFilter.h"
#include "HSTFwdIter.h"
#include "HSTVector.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class HADAFileMgr;
class HDDASrcFile;
class HDDASrcFileType;
class HDGUIStatus;

class HADAFileSet {
public:
  HADAFileSet(HADAFileMgr *fileMgr, std::string name);
  ~HADAFileSet();
  HADAFileSet(const HADAFileSet &) = delete;
  HADAFileSet &operator=(const HADAFileSet &) = delete;

  const std::string &getName() const { return mName; }
  HADAFileMgr *getFileMgr() const { return mFileMgr; }
  bool isEnabled() const { return mEnabled; }
  void setEnabled(bool enabled) { mEnabled = enabled; }
  // Whether the set is compiled as one unit; RTL file properties hide then.
  bool getCompileUnitMode() const { return mCompileUnitMode; }
  void setCompileUnitMode(bool on) { mCompileUnitMode = on; }

  // Adds files, and the regular files inside directories (in name order;
  // subdirectories too when recurseDirs). A path already in the set is
  // skipped. Every name must exist, else HEXError and nothing is added.
  // added receives the files actually added, in order. The last argument
  // is reserved and ignored.
  void addSrcFilesAndDirs(const HSTVector<std::string> &names, bool recurseDirs, HSTVector<HDDASrcFile *> &added,
                          HDGUIStatus &status, bool reserved);
  // Adds one file with its recorded attributes; null when the path is
  // already in the set.
  HDDASrcFile *addSrcFile(const std::string &path, const HDDASrcFileType *type, const std::string &library,
                          bool enabled);
  // Room for more files, for a caller that knows how many it will add.
  void reserveSrcFiles(std::size_t more);
  HDDASrcFile *findSrcFile(const std::string &path) const;
  // Takes files of this set out again (for a command that must undo an
  // addition); files of other sets are ignored.
  void removeSrcFiles(const HSTVector<HDDASrcFile *> &files);

  // A new iterator over the files passing filter (all files for null), in
  // the order they were added; the caller deletes it.
  HSTFwdIter<HDDASrcFile *> *createSrcFileIter(const HDDASrcFilter *filter) const;
  std::size_t srcFileCount(const HDDASrcFilter *filter) const;
  // Calls visit(file) for each file passing filter, in the same order,
  // without a snapshot: visit must not add or remove files of this set.
  template <class Visit> void forEachSrcFile(const HDDASrcFilter *filter, Visit visit) const {
    for (const auto &f : mFiles)
      if (!filter || filter->passes(*f))
        visit(f.get());
  }

  // Re-checks which files still exist on disk; returns how many are missing.
  std::size_t refreshSrcs();
  std::size_t getMissingCount() const { return mMissing; }

  void setLibrary(const HSTVector<HDDASrcFile *> &files, const std::string &library);
  void setType(const HSTVector<HDDASrcFile *> &files, const HDDASrcFileType *type);

private:
  bool owns(const HDDASrcFile *file) const;

  HADAFileMgr *mFileMgr;
  std::string mName;
  bool mEnabled = true;
  bool mCompileUnitMode = false;
  std::size_t mMissing = 0;
  std::vector<std::unique_ptr<HDDASrcFile>> mFiles;
  // Path to file, so that a set of many files still refuses a duplicate in
  // constant time. Keys are views of the files' own paths, which never
  // change: the path is kept once.
  std::unordered_map<std::string_view, HDDASrcFile *> mByPath;
};
