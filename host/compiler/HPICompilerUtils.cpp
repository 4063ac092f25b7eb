/*
 * Prepares a flow's build folder for running the host program: it compiles the host sources there
 * and copies in the OpenCL C files, the emulation configuration and the built binaries. The paths
 * come from HPIPathMgr, and HPIBuildFiles makes or checks the folders before they are written to
 * or cleaned. No state is kept between calls, so the binaries and the configuration must have been
 * generated before their copy functions run. Problems are thrown as HEXError, and files copied
 * before a throw stay in place.
 */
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
#include "HPIWords.h"
#include "HUTAtomicFile.h"
#include "HUTProcess.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include <unistd.h>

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

std::string flowFolder(const HPIProject *project, HPICTypes::CompilerFlowType kind) {
  return HPIBuildFiles::makeFolderInside(project->getBuildDir(), HPIPathMgr::getFlowBuildDir(project, kind));
}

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
void copyOpenClFiles(const HPIProject *project, const std::string &folder) {
  // All names are collected before the first copy, so a clash such as a/k.cl and b/k.cl throws
  // with nothing copied. The same path listed twice counts as a clash too.
  std::map<std::string, std::string> byName;
  for (const std::string &path : hostFilesOfType(project, HDDATypes::SFT_OpenCL)) {
    const std::string name = fs::path(path).filename().string();
    auto seen = byName.emplace(name, path);
    if (!seen.second)
      throw HEXError("Host OpenCL C files '" + seen.first->second + "' and '" + path + "' would both be copied as '" +
                     name + "'");
  }
  for (const auto &entry : byName)
    HUTAtomicFile::copy(entry.second, (fs::path(folder) / entry.first).string());
}

} // namespace

// The extra flags play no part here, because the program's name and folder depend on neither them
// nor the sources.
void HPICompilerUtils::cleanHostExes(HPIProject *project, HPICTypes::CompilerFlowType kind, const std::string &) {
  HPIBuildFiles::removeOwnFile(project->getBuildDir(), HPIPathMgr::getFlowBuildDir(project, kind),
                               HPIPathMgr::getHostExeName());
}

void HPICompilerUtils::copyHostExe(HPIProject *project, HPICTypes::CompilerFlowType kind,
                                   const std::string &extraFlags) {
  const std::string flow = HPIPathMgr::getFlowWord(kind);
  const std::vector<std::string> sources = hostFilesOfType(project, HDDATypes::SFT_CSource);
  if (sources.empty())
    throw HEXError("Solution '" + project->getName() +
                   "' has no C/C++ host source files to compile; add them with add_files");
  // The order matters where a later option overrides an earlier one: host_cflags can replace the
  // default -std, and the extra flags can override both. Each list element becomes one argument,
  // so a flag with blanks in it needs Tcl quoting or braces.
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
  const std::string folder = flowFolder(project, kind);
  const std::string exe = (fs::path(folder) / HPIPathMgr::getHostExeName()).string();
  // The compiler writes to a temporary name, so an existing host program stays usable until the
  // rename below. Each failure path from here to the rename removes the temporary file.
  const std::string tmp = HUTAtomicFile::temporaryNameFor(exe);
  argv.push_back("-o");
  argv.push_back(tmp);
  HUTProcess::Options options;
  options.logPath = (fs::path(folder) / HPIPathMgr::getHostCompileLogName()).string();
  // A negative parameter becomes 0 before the conversion; -5 would otherwise turn into a limit of
  // over four billion seconds.
  options.timeLimit = static_cast<unsigned>(std::max(0, HPAParamMgr::getInt("compiler.hostCompileTimeLimit")));
  HUTProcess::Result result;
  try {
    // An exception here means that run itself gave up, whereas a compiler that ran and failed
    // comes back as a result and is handled below. Both ways end with the temporary file unlinked.
    result = HUTProcess::run(argv, options);
  } catch (...) {
    ::unlink(tmp.c_str());
    throw;
  }
  if (!result.succeeded()) {
    ::unlink(tmp.c_str());
    throw HEXError("Host compile for the '" + flow + "' flow failed (" + failureOf(result, options.timeLimit) + "):\n" +
                   result.tail);
  }
  std::error_code ec;
  // The rename replaces an existing program in one step, so a reader finds either the old one or
  // the new one.
  fs::rename(tmp, exe, ec);
  if (ec) {
    ::unlink(tmp.c_str());
    throw HEXError("Cannot replace '" + exe + "': " + ec.message());
  }
  // This follows the rename, so a name clash or a failed copy throws with the new program already
  // in place, and the step is not marked as succeeded.
  copyOpenClFiles(project, folder);
  step.succeed();
}

void HPICompilerUtils::cleanEmConfigFiles(HPIProject *project, HPICTypes::CompilerFlowType kind) {
  const std::string name = HPIPathMgr::getEmConfigName(project->getName());
  // Root and folder are the same here, which passes because a root counts as inside itself. If
  // that folder is a link, it resolves elsewhere and the call throws.
  HPIBuildFiles::removeOwnFile(project->getEmConfigDir(), project->getEmConfigDir(), name);
  HPIBuildFiles::removeOwnFile(project->getBuildDir(), HPIPathMgr::getFlowBuildDir(project, kind), name);
}

void HPICompilerUtils::copyEmConfigFile(HPIProject *project, HPICTypes::CompilerFlowType kind) {
  const std::string name = HPIPathMgr::getEmConfigName(project->getName());
  // Passing the folder through makeFolderInside creates it when missing, so an absent
  // configuration shows up as a failure to copy the file and not as an unresolvable folder.
  const std::string from =
      (fs::path(HPIBuildFiles::makeFolderInside(project->getEmConfigDir(), project->getEmConfigDir())) / name).string();
  HUTAtomicFile::copy(from, (fs::path(flowFolder(project, kind)) / name).string());
}

void HPICompilerUtils::copyBinaries(HPIProject *project, HPICTypes::CompilerFlowType kind,
                                    HSTVector<HPIClBinary *> binaries, std::vector<std::string> &copied) {
  const std::string flow = HPIPathMgr::getFlowWord(kind);
  // Null entries are skipped. Paths are appended one by one, so if the third binary has not been
  // built, copied already lists the first two and their files are in the flow folder when the
  // error is thrown.
  for (const HPIClBinary *binary : binaries) {
    if (!binary)
      continue;
    const std::string file = HPIPathMgr::getBinaryFileName(binary->getName());
    const fs::path built = fs::path(HPIPathMgr::getBinaryBuildDir(project, kind, binary->getName())) / file;
    std::error_code ec;
    if (!fs::is_regular_file(built, ec))
      throw HEXError("OpenCL binary '" + binary->getName() + "' has not been built for the '" + flow + "' flow");
    const std::string to = (fs::path(flowFolder(project, kind)) / file).string();
    HUTAtomicFile::copy(built.string(), to);
    copied.push_back(to);
  }
}
