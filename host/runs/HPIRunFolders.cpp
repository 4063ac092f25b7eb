#include "HPIRunFolders.h"

#include "HEXError.h"
#include "HPIKernel.h"
#include "HPIKernelMgr.h"
#include "HPIProject.h"
#include "HUTFile.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string canonical(const std::string &path) {
  std::string out;
  HUTFile(path).getCanonicalName(out);
  return out;
}

// True when path is dir or lies below it; both canonical.
bool isAtOrBelow(const fs::path &path, const fs::path &dir) {
  auto mismatch = std::mismatch(dir.begin(), dir.end(), path.begin(), path.end());
  return mismatch.first == dir.end();
}

} // namespace

namespace HPIRunFolders {

// Absolute: a run's folder is kept in the solution file and must not move
// with the working folder of whoever opens it.
std::string getRunsDir(const HPIProject &project) {
  return (fs::absolute(project.getProjectDir()) / "runs").lexically_normal().string();
}

std::string getRunDir(const HPIProject &project, const std::string &runName) {
  return (fs::path(getRunsDir(project)) / runName).string();
}

std::string getRemovableRunDir(const HPIProject &project, const std::string &dir) {
  if (dir.empty())
    throw HEXError("The run has no run folder");
  const fs::path run = canonical(dir);
  const fs::path solution = canonical(project.getProjectDir());
  if (!isAtOrBelow(run, solution) || run == solution)
    throw HEXError("Run folder '" + dir + "' is not inside the solution folder '" + solution.string() + "'");

  std::vector<std::string> kept = {project.getProjectFile(), project.getKernelsDir()};
  std::unique_ptr<HSTFwdIter<HPIKernel *>> it(project.getKernelMgr()->createKernelIter());
  while (it->more())
    if (const HPIKernel *k = it->next(); !k->getKernelDir().empty())
      kept.push_back(k->getKernelDir());
  for (const std::string &path : kept)
    if (isAtOrBelow(canonical(path), run))
      throw HEXError("Run folder '" + dir + "' holds '" + path + "' of the solution");
  return run.string();
}

} // namespace HPIRunFolders
