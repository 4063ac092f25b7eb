/*
 * Queries and changes the disk at one stored path through std::filesystem, with error codes in
 * place of its exceptions. The queries turn an error into false, a less resolved path or a shorter
 * list, while mkDirRecursive hands back the reason and rmRecursive throws HEXError. No answer is
 * cached, so a later call may see a different disk.
 */
#include "HUTFile.h"

#include "HEXError.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

bool HUTFile::exists() const {
  if (mPath.empty())
    return false;
  std::error_code ec;
  return fs::exists(mPath, ec);
}

bool HUTFile::isDir() const {
  if (mPath.empty())
    return false;
  std::error_code ec;
  return fs::is_directory(mPath, ec);
}

const std::string &HUTFile::getCanonicalName(std::string &out) const {
  if (mPath.empty()) {
    out.clear();
    return out;
  }
  std::error_code ec;
  fs::path absolute = fs::absolute(mPath, ec);
  if (ec) {
    out = mPath;
    return out;
  }
  fs::path canonical = fs::weakly_canonical(absolute, ec);
  // Resolving can fail, for instance on a loop of links; the path is then tidied as text only, so
  // "/a/./b/../c" becomes "/a/c".
  if (ec)
    canonical = absolute.lexically_normal();
  std::string text = canonical.string();
  // A folder named with a trailing separator keeps none.
  while (text.size() > 1 && text.back() == '/')
    text.pop_back();
  out = std::move(text);
  return out;
}

std::string HUTFile::getName() const {
  const std::string::size_type slash = mPath.rfind('/');
  return slash == std::string::npos ? mPath : mPath.substr(slash + 1);
}

bool HUTFile::mkDirRecursive(std::string &error) const {
  std::error_code ec;
  std::filesystem::create_directories(mPath, ec);
  if (ec)
    error = ec.message();
  return !ec;
}

HSTFwdIter<std::string> *HUTFile::createFileIter() const {
  std::vector<std::string> entries;
  std::error_code ec;
  // A link to a folder is not a folder here: its entries lie elsewhere.
  if (!mPath.empty() && fs::is_directory(fs::symlink_status(mPath, ec))) {
    // An error while stepping ends the loop, and the entries read so far are still returned.
    for (fs::directory_iterator it(mPath, ec), end; !ec && it != end; it.increment(ec))
      entries.push_back(it->path().string());
    std::sort(entries.begin(), entries.end());
  }
  return new HSTSnapshotIter<std::string>(std::move(entries));
}

void HUTFile::rmRecursive() {
  if (mPath.empty())
    return;
  std::error_code ec;
  fs::remove_all(mPath, ec);
  if (ec)
    throw HEXError("Cannot remove '" + mPath + "': " + ec.message());
}
