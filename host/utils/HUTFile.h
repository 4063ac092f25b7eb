// A path on disk, as the commands see it: whether something is there, whether
// it is a folder, and its canonical form.
#pragma once

#include "HSTFwdIter.h"

#include <string>

class HUTFile {
public:
  explicit HUTFile(const std::string &path) : mPath(path) {}

  // The host's directory separator.
  static std::string getDirSeparator() { return "/"; }

  const std::string &getPath() const { return mPath; }
  // True when anything (file, folder, device, ...) exists at the path; a
  // dangling link counts as nothing.
  bool exists() const;
  bool isDir() const;

  // Writes the canonical form of the path into out and returns it: absolute,
  // without "." and ".." steps or doubled separators, with links resolved
  // as far as the path exists. The empty path stays empty. out may be the
  // string the file was built from.
  const std::string &getCanonicalName(std::string &out) const;
  // Makes the folder and its missing parents; false when it cannot (the
  // reason in error).
  bool mkDirRecursive(std::string &error) const;
  // The last component of the path: the text after its last separator.
  std::string getName() const;

  // A new iterator over the paths of the folder's entries, in name order;
  // nothing for anything but a folder. The caller deletes it.
  HSTFwdIter<std::string> *createFileIter() const;
  // Removes the path and, for a folder, everything in it. A link is removed
  // as a link, never followed; a missing path is not an error. HEXError
  // when something cannot be removed.
  void rmRecursive();

private:
  std::string mPath;
};
