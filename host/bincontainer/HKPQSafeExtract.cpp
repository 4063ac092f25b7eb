#include "HKPQSafeExtract.h"

#include "HEXError.h"
#include "HUTOwnedFd.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> stepsOf(const std::string &rel) {
  std::vector<std::string> steps;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = rel.find('/', start);
    steps.push_back(rel.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos)
      return steps;
    start = slash + 1;
  }
}

using Fd = HUTOwnedFd;

const int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

} // namespace

HKPQSafeExtract::HKPQSafeExtract(const std::string &destination) : mDestination(destination) {
  std::error_code ec;
  const fs::path dest(destination);
  for (fs::path p = dest; !p.empty() && !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path()) {
    mCreatedFolders.push_back(p.string());
    if (p == p.parent_path())
      break;
  }
  if (!mCreatedFolders.empty()) {
    fs::create_directories(dest, ec);
    if (ec)
      throw HEXError("Cannot create folder '" + destination + "': " + ec.message());
  }
  // The destination itself is the user's choice and may be a link.
  mRoot = ::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (mRoot < 0)
    throw HEXError("Cannot open folder '" + destination + "': " + std::strerror(errno));
}

HKPQSafeExtract::~HKPQSafeExtract() {
  if (!mCommitted) {
    for (auto it = mMade.rbegin(); it != mMade.rend(); ++it)
      ::unlinkat(mRoot, it->first.c_str(), it->second ? AT_REMOVEDIR : 0);
  }
  ::close(mRoot);
  if (mCommitted)
    return;
  // Only folders that are empty again go: nothing else was there before.
  for (const std::string &folder : mCreatedFolders) {
    std::error_code ec;
    if (!fs::remove(folder, ec))
      break;
  }
}

void HKPQSafeExtract::fail(const std::string &rel, const std::string &why) const {
  throw HEXError("Cannot write '" + (fs::path(mDestination) / rel).string() + "': " + why);
}

std::string HKPQSafeExtract::obstacle(const std::string &destination, const std::string &rel, bool isDir) {
  Fd dir(::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0)
    return std::string();
  const std::vector<std::string> steps = stepsOf(rel);
  std::string walked;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    walked += (i ? "/" : "") + steps[i];
    struct stat st;
    if (::fstatat(dir.get(), steps[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      return std::string(); // missing: it and everything below get made
    const bool last = i + 1 == steps.size();
    if (S_ISLNK(st.st_mode))
      return "'" + walked + "' in the destination is a symbolic link";
    if (last && !isDir)
      return "'" + walked + "' exists already";
    if (!S_ISDIR(st.st_mode))
      return "'" + walked + "' in the destination is not a folder";
    if (last)
      return std::string();
    dir.reset(::openat(dir.get(), steps[i].c_str(), kDirFlags));
    if (dir.get() < 0)
      return "'" + walked + "' cannot be opened: " + std::strerror(errno);
  }
  return std::string();
}

int HKPQSafeExtract::openParent(const std::string &rel, std::string &leaf) {
  const std::vector<std::string> steps = stepsOf(rel);
  Fd dir(::dup(mRoot));
  std::string walked;
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
    walked += (i ? "/" : "") + steps[i];
    int next = ::openat(dir.get(), steps[i].c_str(), kDirFlags);
    if (next < 0 && errno == ENOENT) {
      if (::mkdirat(dir.get(), steps[i].c_str(), 0755) != 0)
        fail(rel, std::strerror(errno));
      mMade.emplace_back(walked, true);
      next = ::openat(dir.get(), steps[i].c_str(), kDirFlags);
    }
    if (next < 0)
      fail(rel, errno == ELOOP || errno == ENOTDIR ? "'" + walked + "' is no real folder"
                                                   : std::string(std::strerror(errno)));
    dir.reset(next);
  }
  leaf = steps.back();
  return dir.release();
}

void HKPQSafeExtract::makeDir(const std::string &rel) {
  std::string leaf;
  Fd parent(openParent(rel, leaf));
  if (::mkdirat(parent.get(), leaf.c_str(), 0755) == 0) {
    mMade.emplace_back(rel, true);
    return;
  }
  if (errno != EEXIST)
    fail(rel, std::strerror(errno));
  struct stat st;
  if (::fstatat(parent.get(), leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
    fail(rel, "it exists and is no real folder");
}

void HKPQSafeExtract::writeFile(const std::string &rel, bool executable, const DataSource &data) {
  std::string leaf;
  Fd parent(openParent(rel, leaf));
  Fd out(::openat(parent.get(), leaf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  executable ? 0755 : 0644));
  if (out.get() < 0)
    fail(rel, errno == EEXIST ? std::string("it exists already") : std::string(std::strerror(errno)));
  mMade.emplace_back(rel, false);
  data([&](const char *p, std::size_t n) {
    while (n > 0) {
      const ssize_t w = ::write(out.get(), p, n);
      if (w < 0 && errno == EINTR)
        continue;
      if (w <= 0)
        fail(rel, std::strerror(errno));
      p += w;
      n -= static_cast<std::size_t>(w);
    }
  });
  if (::close(out.release()) != 0)
    fail(rel, std::strerror(errno));
}
