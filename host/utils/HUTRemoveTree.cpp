#include "HUTRemoveTree.h"

#include "HUTOwnedFd.h"

#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The names in the open folder dir, read before anything is removed so
// that the removals do not disturb the listing; dir stays open.
std::vector<std::string> namesIn(int dir) {
  std::vector<std::string> names;
  HUTOwnedFd walk(::dup(dir));
  if (walk.get() < 0)
    return names;
  DIR *listing = ::fdopendir(walk.get());
  if (!listing)
    return names;
  walk.release(); // closedir closes it
  while (const dirent *entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..")
      names.push_back(name);
  }
  ::closedir(listing);
  return names;
}

} // namespace

void HUTRemoveTreeAt(int at, const char *name) {
  struct stat st;
  if (::fstatat(at, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
    return;
  if (!S_ISDIR(st.st_mode)) {
    ::unlinkat(at, name, 0);
    return;
  }
  HUTOwnedFd dir(::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (dir.get() < 0)
    return;
  HUTEmptyFolder(dir.get());
  dir.reset(-1);
  ::unlinkat(at, name, AT_REMOVEDIR);
}

void HUTEmptyFolder(int dir) {
  for (const std::string &name : namesIn(dir))
    HUTRemoveTreeAt(dir, name.c_str());
}
