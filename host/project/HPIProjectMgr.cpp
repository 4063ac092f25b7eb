#include "HPIProjectMgr.h"

#include "HEXError.h"
#include "HPIProject.h"
#include "HPISolutionFile.h"
#include "HUTRemoveTree.h"

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <malloc.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Open folders of one walk, closed together.
struct FolderChain {
  std::vector<int> fds;
  ~FolderChain() {
    for (int fd : fds)
      ::close(fd);
  }
};

// Removes root/parts[0]/.../parts[n-1] (a file, a link, or a folder with
// its contents), then the folders below parts[0]
// this leaves empty. The walk goes one real folder at a time and follows no
// link: a link on the way is removed as the link it is, so nothing outside
// root is ever reached.
void removeWithin(const fs::path &root, const std::vector<std::string> &parts) {
  FolderChain chain;
  const int rootFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (rootFd < 0)
    return;
  chain.fds.push_back(rootFd);
  const std::size_t last = parts.size() - 1;
  for (std::size_t i = 0; i <= last; ++i) {
    const int at = chain.fds.back();
    struct stat st;
    if (::fstatat(at, parts[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      return;
    if (S_ISLNK(st.st_mode) || (i == last && S_ISREG(st.st_mode))) {
      ::unlinkat(at, parts[i].c_str(), 0);
      break;
    }
    if (i == last && S_ISDIR(st.st_mode)) {
      HUTRemoveTreeAt(at, parts[i].c_str());
      break;
    }
    if (i == last || !S_ISDIR(st.st_mode))
      return;
    const int fd = ::openat(at, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
      return;
    chain.fds.push_back(fd);
  }
  // chain.fds[i] is the folder parts[i - 1], held in chain.fds[i - 1]; the
  // first folder (kernels) stays.
  for (std::size_t i = chain.fds.size() - 1; i >= 2; --i)
    if (::unlinkat(chain.fds[i - 1], parts[i - 1].c_str(), AT_REMOVEDIR) != 0)
      break;
}

// Removes the copies (files) and unpacked containers (folders) a replaced
// solution kept in this solution's kernels folder, then the kernel folders
// this leaves empty; the kernels folder itself stays. A path that does not
// lie inside the kernels folder as written is left alone. Failures are
// ignored: the new solution is already
// saved and does not use these files.
void removeReplacedFiles(HPIProject &project) {
  std::error_code ec;
  const fs::path root = fs::absolute(project.getProjectDir(), ec).lexically_normal();
  if (ec)
    return;
  for (const std::string &path : project.takeReplacedOwnedFiles()) {
    const fs::path file = fs::absolute(path, ec).lexically_normal();
    if (ec)
      continue;
    std::vector<std::string> parts;
    for (const fs::path &part : file.lexically_relative(root))
      parts.push_back(part.string());
    bool inside = parts.size() >= 2 && parts.front() == "kernels";
    for (const std::string &part : parts)
      inside = inside && !part.empty() && part != "." && part != "..";
    if (inside)
      removeWithin(root, parts);
  }
}

} // namespace

// A solution's many small blocks leave free pages all over the heap: they
// go back to the system with it, or a long session keeps the memory of the
// largest solutions it ever held.
void HPIProjectMgr::freeSolution(Held *held) {
  delete held;
  ::malloc_trim(0);
}

HPIProjectMgr::HPIProjectMgr() = default;
HPIProjectMgr::~HPIProjectMgr() = default;

HPIProjectMgr *HPIProjectMgr::getGlobalMgr() {
  static HPIProjectMgr mgr;
  return &mgr;
}

std::shared_ptr<const void> HPIProjectMgr::holdOpen() const {
  if (!mOpen)
    return {};
  return std::shared_ptr<const void>(mOpen, mOpen->project.get());
}

// The solution open before goes unless something still holds it.
void HPIProjectMgr::makeOpen(std::shared_ptr<Held> held) {
  if (mCurrent)
    mCurrent->setOpen(false);
  mOpen = std::move(held);
  mCurrent = mOpen ? mOpen->project.get() : nullptr;
  if (mCurrent)
    mCurrent->setOpen(true);
}

HPIProject *HPIProjectMgr::adopt(std::unique_ptr<HPIProject> project, bool makeCurrent,
                                 std::optional<HPISolutionDisk::Stamp> stamp) {
  std::shared_ptr<Held> held(new Held{std::move(project), std::move(stamp)}, freeSolution);
  HPIProject *p = held->project.get();
  for (auto it = mKnown.begin(); it != mKnown.end();)
    it = it->second.expired() ? mKnown.erase(it) : std::next(it);
  mKnown[p] = held;
  if (!makeCurrent) {
    mDetached.push_back(std::move(held));
    return p;
  }
  mReplaced = Replaced{};
  makeOpen(std::move(held));
  nextGeneration();
  return p;
}

HPIProject *HPIProjectMgr::createProject(const std::string &name, const std::string &parentDir, bool makeCurrent) {
  auto project = std::make_unique<HPIProject>(name, parentDir);
  project->setDirty(true);
  std::shared_ptr<Held> before = mOpen;
  const unsigned long generation = mGeneration;
  HPIProject *p = adopt(std::move(project), makeCurrent, std::nullopt);
  if (makeCurrent)
    mReplaced = Replaced{p, std::move(before), generation};
  return p;
}

void HPIProjectMgr::saveProject(HPIProject *project) {
  if (!project)
    throw HEXError("Cannot save the solution: no solution given");
  std::shared_ptr<Held> held = project == mCurrent ? mOpen : nullptr;
  if (!held) {
    auto known = mKnown.find(project);
    if (known != mKnown.end())
      held = known->second.lock();
  }
  try {
    // A solution of another manager is written without its file's stamp.
    HPISolutionDisk::Stamp written =
        HPISolutionFile::write(*project, project->getProjectFile(), held ? held->stamp : std::nullopt);
    if (held)
      held->stamp = written;
  } catch (const HEXError &) {
    // A new solution that never reached its file gives way to the one it
    // replaced. Nothing of it has been handed out under the old generation,
    // so the objects of the solution open before are valid again.
    if (mReplaced.created == project && mCurrent == project) {
      Replaced replaced = std::move(mReplaced);
      mReplaced = Replaced{};
      makeOpen(std::move(replaced.before));
      mGeneration = replaced.generation;
    }
    throw;
  }
  if (mReplaced.created == project)
    mReplaced = Replaced{};
  project->setDirty(false);
  removeReplacedFiles(*project);
}

HPIProject *HPIProjectMgr::openProject(const std::string &path) {
  HPISolutionDisk::Stamp stamp;
  std::unique_ptr<HPIProject> project = HPISolutionFile::read(path, &stamp);
  return adopt(std::move(project), true, stamp);
}

void HPIProjectMgr::closeProject() {
  if (!mCurrent)
    return;
  mReplaced = Replaced{};
  makeOpen(nullptr);
  nextGeneration();
}
