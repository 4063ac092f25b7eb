#include "HUTFile.h"

#include <filesystem>
#include <system_error>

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
  if (ec)
    canonical = absolute.lexically_normal();
  std::string text = canonical.string();
  // A folder named with a trailing separator keeps none.
  while (text.size() > 1 && text.back() == '/')
    text.pop_back();
  out = std::move(text);
  return out;
}
