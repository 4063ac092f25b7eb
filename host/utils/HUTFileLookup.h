// Many paths looked up at once, as a command taking a list of file names
// does: the working directory is taken once, each path's status once, and
// each folder is made canonical once. Every answer is the one HUTFile gives
// for the same name (getCanonicalName, then exists and isDir on the result).
#pragma once

#include <string>
#include <unordered_map>

class HUTFileLookup {
public:
  // Relative names are taken against the working directory of this moment.
  HUTFileLookup();

  struct Status {
    bool exists = false;
    bool isDir = false;
  };
  // Writes the canonical form of name into it and tells what is there.
  Status canonicalise(std::string &name);

private:
  Status resolveSlowly(const std::string &path, std::string &name) const;
  const std::string &canonicalFolder(const std::string &folder);

  std::string mCwd;
  bool mHaveCwd = false;
  // A folder as written (absolute) to its canonical form.
  std::unordered_map<std::string, std::string> mFolders;
};
