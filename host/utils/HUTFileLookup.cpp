#include "HUTFileLookup.h"

#include "HUTFile.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <sys/stat.h>

HUTFileLookup::HUTFileLookup() {
  std::error_code ec;
  std::string cwd = std::filesystem::current_path(ec).string();
  if (!ec) {
    mCwd = std::move(cwd);
    mHaveCwd = true;
  }
}

HUTFileLookup::Status HUTFileLookup::canonicalise(std::string &name) {
  if (name.empty())
    return Status{};
  const bool relative = name.front() != '/';
  if (relative && !mHaveCwd)
    return resolveSlowly(name, name);
  // The working directory joined as the path library joins it.
  std::string path;
  if (relative) {
    path.reserve(mCwd.size() + 1 + name.size());
    path = mCwd;
    if (path.back() != '/')
      path += '/';
    path += name;
  } else {
    path = name;
  }

  // An entry that is there and no link has the canonical name of its folder
  // followed by its own, and its lstat tells all the rest. Links, dot steps
  // and missing entries take the general way.
  const std::string::size_type slash = path.rfind('/');
  const std::string_view leaf = std::string_view(path).substr(slash + 1);
  struct stat st;
  if (leaf.empty() || leaf == "." || leaf == ".." || ::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode))
    return resolveSlowly(path, name);
  const std::string &folder = canonicalFolder(slash == 0 ? std::string("/") : path.substr(0, slash));
  std::string canonical;
  canonical.reserve(folder.size() + 1 + leaf.size());
  canonical = folder;
  if (canonical.back() != '/')
    canonical += '/';
  canonical += leaf;
  name = std::move(canonical);
  return Status{true, S_ISDIR(st.st_mode)};
}

HUTFileLookup::Status HUTFileLookup::resolveSlowly(const std::string &path, std::string &name) const {
  std::string canonical;
  HUTFile(path).getCanonicalName(canonical);
  name = std::move(canonical);
  // One stat answers both questions: it follows links, as they do.
  struct stat st;
  if (name.empty() || ::stat(name.c_str(), &st) != 0)
    return Status{};
  return Status{true, S_ISDIR(st.st_mode)};
}

const std::string &HUTFileLookup::canonicalFolder(const std::string &folder) {
  auto found = mFolders.find(folder);
  if (found == mFolders.end()) {
    std::string canonical;
    HUTFile(folder).getCanonicalName(canonical);
    found = mFolders.emplace(folder, std::move(canonical)).first;
  }
  return found->second;
}
