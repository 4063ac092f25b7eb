#include "HPICompilerUtils.h"

#include "HADAFileSet.h"
#include "HDDASrcFile.h"
#include "HDDASrcFileType.h"
#include "HDDASrcFilter.h"
#include "HEXError.h"
#include "HPAParamMgr.h"
#include "HPIBuildFiles.h"
#include "HPIClBinary.h"
#include "HPIDremcRuns.h"
#include "HPIPathMgr.h"
#include "HPIProject.h"
#include "HPIRunLimits.h"
#include "HPIWords.h"
#include "HUTOwnedFd.h"
#include "HUTProcess.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Returns the names in the order the file set's iterator gives them. A project without a host set
// gives an empty list, which copyHostExe turns into an error and copyOpenClFiles treats as nothing
// to copy.
std::vector<std::string> hostFilesOfType(const HPIProject *project, int type) {
  std::vector<std::string> out;
  // A solution gets its host set with its first host file.
  const HADAFileSet *set = project->getHostSrcSet();
  if (!set)
    return out;
  HDDASrcFilter filter;
  filter.addSFType(type);
  std::unique_ptr<HSTFwdIter<HDDASrcFile *>> iter(set->createSrcFileIter(&filter));
  while (iter->more())
    out.push_back(iter->next()->getName());
  return out;
}

HUTPlacedFolder flowFolder(const HPIProject *project, HPICTypes::CompilerFlowType kind) {
  return HPIBuildFiles::placeFolder(project, HPIPathMgr::getFlowBuildDir(project, kind));
}

// The compiler's own folder inside the flow folder: private, so that no one
// else can plant a name in it while the compiler writes; removed on every
// path.
struct CompilerFolder {
  HUTPlacedFolder folder;
  ~CompilerFolder() { folder.removeTree(); }
};

// A word that starts with '-' would reach the compiler as an option.
std::string asArgument(const std::string &path) {
  // If the absolute path cannot be formed, the "./" prefix still keeps a name such as "-x.cpp"
  // from starting with a dash.
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  return ec ? "./" + path : absolute.string();
}

// The time limit is tested before the signal, so a result that has both set is reported as a
// timeout.
std::string failureOf(const HUTProcess::Result &r, unsigned limit) {
  if (r.timedOut)
    return "it was ended after the time limit of " + std::to_string(limit) + " seconds";
  if (r.signal)
    return "it was killed by signal " + std::to_string(r.signal);
  return "exit status " + std::to_string(r.exitStatus);
}

// The host OpenCL C files go beside the program under their own names;
// two files of one name would overwrite each other.
void copyOpenClFiles(const HPIProject *project, const HUTPlacedFolder &folder) {
  std::map<std::string, std::string> byName;
  for (const std::string &path : hostFilesOfType(project, HDDATypes::SFT_OpenCL)) {
    const std::string name = fs::path(path).filename().string();
    auto seen = byName.emplace(name, path);
    if (!seen.second)
      throw HEXError("Host OpenCL C files '" + seen.first->second + "' and '" + path + "' would both be copied as '" +
                     name + "'");
  }
  for (const auto &entry : byName)
    folder.copyFile(entry.second, entry.first);
}

} // namespace

void HPICompilerUtils::cleanHostExes(HPIProject *project, HPICTypes::CompilerFlowType kind, const std::string &) {
  HPIBuildFiles::removeOwnFile(project, HPIPathMgr::getFlowBuildDir(project, kind), HPIPathMgr::getHostExeName());
}

void HPICompilerUtils::copyHostExe(HPIProject *project, HPICTypes::CompilerFlowType kind,
                                   const std::string &extraFlags) {
  const std::string flow = HPIPathMgr::getFlowWord(kind);
  const std::vector<std::string> sources = hostFilesOfType(project, HDDATypes::SFT_CSource);
  if (sources.empty())
    throw HEXError("Solution '" + project->getName() +
                   "' has no C/C++ host source files to compile; add them with add_files");
  std::vector<std::string> argv = {"c++", "-std=c++17"};
  for (const std::string &w : HPIWords::splitTclList(project->getHostCflags(), "host_cflags"))
    argv.push_back(w);
  for (const std::string &w : HPIWords::splitTclList(extraFlags, "host compile arguments"))
    argv.push_back(w);
  for (const std::string &s : sources)
    argv.push_back(asArgument(s));

  // With runs kept, the host run records this step; an exception on the
  // way leaves it failed.
  HPIRunStep step(HPIDremcRuns::isEnabled() ? HPIDremcRuns::updateHostRun(*project) : nullptr);
  const HUTPlacedFolder folder = flowFolder(project, kind);
  const std::string exe = HPIPathMgr::getHostExeName();
  CompilerFolder work{folder.makePrivateFolder(".host-compile-")};
  argv.push_back("-o");
  argv.push_back(work.folder.pathOf(exe));
  const std::string logName = HPIPathMgr::getHostCompileLogName();
  HUTProcess::Options options;
  options.logPath = folder.pathOf(logName);
  HUTOwnedFd log(folder.createFile(logName));
  options.logFd = log.get();
  options.maxLogBytes = HPIRunLimits::maxLogBytes("compiler.hostCompileMaxLogBytes");
  options.timeLimit = HPIRunLimits::timeLimit("compiler.hostCompileTimeLimit");
  const HUTProcess::Result result = HUTProcess::run(argv, options);
  HPIRunLimits::warnDropped(result, options, "host compile", "compiler.hostCompileMaxLogBytes");
  if (!result.succeeded())
    throw HEXError("Host compile for the '" + flow + "' flow failed (" + failureOf(result, options.timeLimit) + "):\n" +
                   result.tail);
  folder.renameFrom(work.folder, exe, exe);
  copyOpenClFiles(project, folder);
  step.succeed();
}

void HPICompilerUtils::cleanEmConfigFiles(HPIProject *project, HPICTypes::CompilerFlowType kind) {
  const std::string name = HPIPathMgr::getEmConfigName(project->getName());
  HPIBuildFiles::removeOwnFile(project, project->getEmConfigDir(), name);
  HPIBuildFiles::removeOwnFile(project, HPIPathMgr::getFlowBuildDir(project, kind), name);
}

void HPICompilerUtils::copyEmConfigFile(HPIProject *project, HPICTypes::CompilerFlowType kind) {
  const std::string name = HPIPathMgr::getEmConfigName(project->getName());
  const HUTPlacedFolder config = HPIBuildFiles::placeFolder(project, project->getEmConfigDir());
  std::string text;
  if (!config.readRegularFile(name, text))
    throw HEXError("The emulation configuration '" + config.pathOf(name) + "' is not a regular file");
  flowFolder(project, kind).writeFile(name, text);
}

void HPICompilerUtils::copyBinaries(HPIProject *project, HPICTypes::CompilerFlowType kind,
                                    HSTVector<HPIClBinary *> binaries, std::vector<std::string> &copied) {
  const std::string flow = HPIPathMgr::getFlowWord(kind);
  for (const HPIClBinary *binary : binaries) {
    if (!binary)
      continue;
    const std::string file = HPIPathMgr::getBinaryFileName(binary->getName());
    const HUTPlacedFolder built(project->getProjectDir(),
                                HPIPathMgr::getBinaryBuildDir(project, kind, binary->getName()),
                                HUTPlacedFolder::Missing::Leave);
    std::string data;
    if (!built.present() || !built.readRegularFile(file, data))
      throw HEXError("OpenCL binary '" + binary->getName() + "' has not been built for the '" + flow + "' flow");
    const HUTPlacedFolder to = flowFolder(project, kind);
    to.writeFile(file, data);
    copied.push_back(to.pathOf(file));
  }
}
