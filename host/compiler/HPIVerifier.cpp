/*
 * Prepares and runs the built host program of a flow, and turns an unsuccessful end into a
 * HEXError. run() first checks that the program, the emulation configuration and the binaries'
 * files are in place, collecting the paths as environment entries, and only then creates the log
 * and starts the process. With debug set, the same program and words are put behind a gdb command
 * line once checkDebugWords has accepted them, and gdb's exit status is translated back into a
 * signal before outcome() words the failure.
 */
#include "HPIVerifier.h"

#include "HEXError.h"
#include "HPIBuildFiles.h"
#include "HPIClBinary.h"
#include "HPIClBinaryMgr.h"
#include "HPIPathMgr.h"
#include "HPIProjUtils.h"
#include "HPIProject.h"
#include "HPIWords.h"
#include "HPIRunLimits.h"
#include "HUTOwnedFd.h"
#include "HUTProcess.h"

#include <tcl.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>

namespace fs = std::filesystem;

namespace {

// The program's output goes where the messages go, in the system encoding
// converted for Tcl.
void echo(const std::string &data) {
  Tcl_Channel out = Tcl_GetStdChannel(TCL_STDOUT);
  // Without a standard output channel in Tcl the bytes go to std::cout unconverted.
  if (!out) {
    std::cout << data << std::flush;
    return;
  }
  Tcl_DString text;
  Tcl_ExternalToUtfDString(nullptr, data.data(), static_cast<int>(data.size()), &text);
  Tcl_WriteChars(out, Tcl_DStringValue(&text), Tcl_DStringLength(&text));
  Tcl_DStringFree(&text);
  Tcl_Flush(out);
}

std::vector<HPIClBinary *> binariesToRun(const HPIProject *project, HPIClBinary *binary) {
  if (binary)
    return {binary};
  std::vector<HPIClBinary *> out;
  std::unique_ptr<HSTFwdIter<HPIClBinary *>> iter(project->getClBinaryMgr()->createClBinaryIter());
  while (iter->more())
    out.push_back(iter->next());
  return out;
}

std::string outcome(const HUTProcess::Result &r, unsigned limit) {
  // Tested before the signal, so that a run ended for time is reported by its limit even when a
  // signal is set too.
  if (r.timedOut)
    return "was ended after the time limit of " + std::to_string(limit) + " seconds";
  if (r.signal)
    return "was killed by signal " + std::to_string(r.signal);
  return "exited with status " + std::to_string(r.exitStatus);
}

// gdb starts the program without a shell and ends with the program's exit
// status; a program stopped by a signal shows its backtrace and ends with
// 128 plus the signal, as a shell would show it.
const char *const kDebugScript = R"(set startup-with-shell off
run
if $_isvoid($_exitcode)
  bt
  set $kelq_signal = $_siginfo.si_signo
  kill
  quit 128 + $kelq_signal
end
quit $_exitcode
)";

// Without a shell gdb splits the program's words on blanks and keeps its
// escapes in them, so only plain words reach the program unchanged.
void checkDebugWords(const std::vector<std::string> &words) {
  static const std::string plain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-+=.,:/@%";
  // An empty word contains no forbidden character, so it needs its own test; a word such as "a b"
  // is refused for its blank.
  for (const std::string &w : words)
    if (w.empty() || w.find_first_not_of(plain) != std::string::npos)
      throw HEXError("Under the debugger the host program's arguments must be plain words of letters, digits "
                     "and _-+=.,:/@%; '" +
                     w + "' would reach it changed");
}

} // namespace

HPIVerifier::HPIVerifier() = default;
HPIVerifier::~HPIVerifier() = default;

bool HPIVerifier::run(HPICTypes::CompilerFlowType kind, HPIClBinary *binary, bool quiet, const std::string &args,
                      bool debug) {
  HPIProject *project = HPIProjUtils::getCurrentProjectOrError();
  const std::string flow = HPIPathMgr::getFlowWord(kind);
  const std::vector<std::string> words = HPIWords::splitTclList(args, "-args");
  const HUTPlacedFolder folder = HPIBuildFiles::placeFolder(project, HPIPathMgr::getFlowBuildDir(project, kind));
  const std::string exe = folder.pathOf(HPIPathMgr::getHostExeName());
  std::error_code ec;
  if (!fs::is_regular_file(exe, ec))
    throw HEXError("The host program of the '" + flow + "' flow has not been built: '" + exe + "' does not exist");

  HUTProcess::Options options;
  options.workDir = folder.path();
  options.env.push_back("KELQ_FLOW=" + flow);
  if (kind != HPICTypes::CFT_System) {
    const std::string config = folder.pathOf(HPIPathMgr::getEmConfigName(project->getName()));
    if (!fs::is_regular_file(config, ec))
      throw HEXError("The '" + flow + "' flow has no emulation configuration: '" + config + "' does not exist");
    options.env.push_back("KELQ_EMCONFIG=" + config);
  }
  const std::vector<HPIClBinary *> binaries = binariesToRun(project, binary);
  // Set even when there are no binaries: the program then sees a count of 0 and no numbered entry.
  options.env.push_back("KELQ_BINARY_COUNT=" + std::to_string(binaries.size()));
  for (std::size_t i = 0; i < binaries.size(); ++i) {
    const std::string file = folder.pathOf(HPIPathMgr::getBinaryFileName(binaries[i]->getName()));
    if (!fs::is_regular_file(file, ec))
      throw HEXError("OpenCL binary '" + binaries[i]->getName() + "' is not in place for the '" + flow + "' flow: '" +
                     file + "' does not exist");
    options.env.push_back("KELQ_BINARY_" + std::to_string(i + 1) + "=" + file);
  }
  options.timeLimit = HPIRunLimits::timeLimit("verifier.timeLimit");
  options.maxLogBytes = HPIRunLimits::maxLogBytes("verifier.maxLogBytes");
  // An echo cut at the bound still ends its line.
  bool echoEndsLine = true;
  if (!quiet)
    options.onOutput = [&echoEndsLine](const std::string &data) {
      echo(data);
      echoEndsLine = data.back() == '\n';
    };

  std::vector<std::string> argv;
  if (debug) {
    checkDebugWords(words);
    const std::string script = HPIPathMgr::getDebugScriptName();
    folder.writeFile(script, kDebugScript);
    // --args comes last because gdb takes what follows it as the program and its arguments, which
    // are appended below.
    argv = {"gdb", "-batch", "-x", folder.pathOf(script), "--args"};
  }
  argv.push_back(exe);
  argv.insert(argv.end(), words.begin(), words.end());
  const std::string logName = HPIPathMgr::getRunLogName();
  // Set only after the checks have passed: when one of them throws, getLogPath() still gives the
  // log of the run before.
  mLogPath = folder.pathOf(logName);
  options.logPath = mLogPath;
  HUTOwnedFd log(folder.createFile(logName));
  // options holds only the bare descriptor, so log has to stay alive until the process has ended.
  options.logFd = log.get();
  HUTProcess::Result result = HUTProcess::run(argv, options);
  if (result.droppedBytes && !echoEndsLine)
    echo("\n");
  HPIRunLimits::warnDropped(result, options, "host program", "verifier.maxLogBytes");
  // Undoes the 128 plus signal of kDebugScript: a status of 139 becomes signal 11, and outcome()
  // then reports it as it would without the debugger.
  if (debug && result.exitStatus > 128) {
    result.signal = result.exitStatus - 128;
    result.exitStatus = -1;
  }
  if (!result.succeeded())
    throw HEXError("The host program of the '" + flow + "' flow " + outcome(result, options.timeLimit) +
                   "; its output is in '" + mLogPath + "'");
  return true;
}
