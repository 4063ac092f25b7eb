/*
 * Creates folders and removes single files below a root, comparing resolved paths rather than the
 * text the caller passed. Both public functions go through checkedFolder, which can resolve only a
 * folder that exists: makeFolderInside therefore creates it first, and removeOwnFile returns early
 * when it is missing. Failures are thrown as HEXError with the name or path concerned in the text.
 */
#include "HPIBuildFiles.h"

#include "HEXError.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path canonicalOrError(const fs::path &path) {
  std::error_code ec;
  fs::path out = fs::canonical(path, ec);
  if (ec)
    throw HEXError("Cannot resolve '" + path.string() + "': " + ec.message());
  return out;
}

// Component-wise: root itself counts as inside.
bool isInside(const fs::path &root, const fs::path &path) {
  // With root /a/b the path /a/b/c passes, while /a/bc fails at its last component; a comparison
  // of text prefixes would accept both.
  auto r = root.begin();
  auto p = path.begin();
  for (; r != root.end(); ++r, ++p)
    if (p == path.end() || *r != *p)
      return false;
  return true;
}

// The root is taken where its parent resolves to: a root that is itself a
// link leads elsewhere and is refused like any other way out.
fs::path checkedFolder(const std::string &root, const std::string &folder) {
  fs::path rootPath = fs::path(root).lexically_normal();
  // A trailing slash leaves an empty last component. "/s/build/" becomes "/s/build" here, so that
  // filename() below gives "build".
  if (rootPath.filename().empty() && rootPath.has_parent_path())
    rootPath = rootPath.parent_path();
  const fs::path parent = rootPath.has_parent_path() ? rootPath.parent_path() : fs::path(".");
  const fs::path canonicalRoot = canonicalOrError(parent) / rootPath.filename();
  const fs::path canonicalFolder = canonicalOrError(folder);
  if (!isInside(canonicalRoot, canonicalFolder))
    throw HEXError("Refusing to use '" + folder + "': it resolves to '" + canonicalFolder.string() + "', outside '" +
                   canonicalRoot.string() + "'");
  return canonicalFolder;
}

} // namespace

namespace HPIBuildFiles {

std::string makeFolderInside(const std::string &root, const std::string &folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec)
    throw HEXError("Cannot create folder '" + folder + "': " + ec.message());
  return checkedFolder(root, folder).string();
}

void removeOwnFile(const std::string &root, const std::string &folder, const std::string &name) {
  // The name is appended after the folder has been checked, so a slash or ".." in it could lead
  // out again, and a NUL would cut the path short in the C calls below.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos)
    throw HEXError("Refusing to remove '" + name + "': not a plain file name");
  std::error_code ec;
  if (!fs::exists(root, ec) || !fs::exists(folder, ec))
    return;
  const fs::path target = checkedFolder(root, folder) / name;
  struct stat st;
  // lstat describes a link itself, so a link to a folder is not refused as a folder but unlinked.
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno == ENOENT)
      return;
    throw HEXError("Cannot remove '" + target.string() + "': " + std::strerror(errno));
  }
  if (S_ISDIR(st.st_mode))
    throw HEXError("Refusing to remove '" + target.string() + "': it is a folder");
  // A file that vanished between lstat and unlink counts as removed.
  if (::unlink(target.c_str()) != 0 && errno != ENOENT)
    throw HEXError("Cannot remove '" + target.string() + "': " + std::strerror(errno));
}

} // namespace HPIBuildFiles
