/*
 * Runs one program at a time to its end, with the parent watching the child over two pipes.
 * Program path, argument words and environment are all built before the fork, because the child
 * may only make async-signal-safe calls. One pipe carries a failed start back as an errno value,
 * and the other carries the output, which goes to the log, the callback and a short tail. The loop
 * in run goes on until the output has ended and the child is collected, or the time limit passes.
 * gRunningGroup is the one piece of shared state: run sets and clears it, and endRunningGroup
 * reads it.
 */
#include "HUTProcess.h"

#include "HEXError.h"
#include "HUTOwnedFd.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Length of the tail handed back; while output arrives the string may grow to twice this before it
// is cut.
const std::size_t kTailBytes = 4096;

// The group of the program running now, for endRunningGroup.
std::atomic<pid_t> gRunningGroup{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "read in a signal handler");

// The caller's environment with the given entries set over it, in a fixed
// order.
std::vector<std::string> mergedEnvironment(const std::vector<std::string> &extra) {
  // Keyed by variable name, so a later entry replaces an earlier one: PATH=/bin from the caller
  // and PATH=/opt in extra leave the single entry PATH=/opt. The map also gives the order, sorted
  // by name.
  std::map<std::string, std::string> vars;
  for (char **e = environ; e && *e; ++e) {
    std::string entry(*e);
    vars[entry.substr(0, entry.find('='))] = entry;
  }
  for (const std::string &entry : extra)
    vars[entry.substr(0, entry.find('='))] = entry;
  std::vector<std::string> out;
  for (auto &v : vars)
    out.push_back(v.second);
  return out;
}

// The pointers lead into the strings themselves, so words must outlive the result and stay
// unchanged until execve has read it. The closing null is the end mark execve requires.
std::vector<char *> pointers(std::vector<std::string> &words) {
  std::vector<char *> out;
  for (std::string &w : words)
    out.push_back(w.data());
  out.push_back(nullptr);
  return out;
}

// The program file for a name without '/': the first executable file of
// that name in PATH. Found before the fork, so that the child only execs.
std::string programPath(const std::string &name, int &error) {
  error = 0;
  // A name with a slash is not checked here; if it cannot be run, execve fails in the child and
  // the report pipe brings the error back.
  if (name.find('/') != std::string::npos)
    return name;
  const char *path = std::getenv("PATH");
  const std::string dirs = path && *path ? path : "/bin:/usr/bin";
  // Stands unless a regular file of that name turns up without execute permission, which changes
  // it to EACCES. The search still goes on, as a later folder may hold one that can be run.
  error = ENOENT;
  std::size_t start = 0;
  // The test includes the end of the string so that an empty last entry counts: for "/bin:" the
  // second round starts at 5, equal to the size, and searches ".".
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos)
      end = dirs.size();
    const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
    const std::string candidate = dir + "/" + name;
    struct stat st;
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      if (::access(candidate.c_str(), X_OK) == 0) {
        error = 0;
        return candidate;
      }
      error = EACCES;
    }
    start = end + 1;
  }
  return std::string();
}

// Cutting only past twice the limit avoids moving the text on each read: 8000 bytes plus 300
// exceed 8192 and are cut to the last 4096, while 5000 plus 300 stay whole.
void appendTail(std::string &tail, const char *data, std::size_t n) {
  tail.append(data, n);
  if (tail.size() > 2 * kTailBytes)
    tail.erase(0, tail.size() - kTailBytes);
}

// In the child between fork and exec: only async-signal-safe calls. A
// failure is written to report as an errno value.
[[noreturn]] void startChild(pid_t parent, int out, int report, const char *program, char *const *argv,
                             char *const *envp, const char *workDir) {
  ::setpgid(0, 0);
  // Ends the program with the thread that started it, also when that
  // thread's process is killed outright and no handler runs.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // If the parent died before the prctl call, its death signal would never come; a changed parent
  // id reveals that case.
  if (::getppid() != parent)
    ::_exit(127);
  // Blocked and ignored signals are both inherited through execve, so without these resets the
  // program could start deaf to signals the caller had blocked or ignored.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT})
    ::signal(sig, SIG_DFL);
  int err = 0;
  const int in = ::open("/dev/null", O_RDONLY);
  // Both output streams share one pipe, which keeps their bytes in the order written. Descriptors
  // made by dup2 lack the close-on-exec flag and so stay open in the program.
  if (in < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0)
    err = errno;
  if (!err && workDir && ::chdir(workDir) != 0)
    err = errno;
  // execve returns only on failure. On success the report pipe's writing end closes by its
  // close-on-exec flag, and the parent reads end of file instead of an errno value.
  if (!err) {
    ::execve(program, argv, envp);
    err = errno;
  }
  while (::write(report, &err, sizeof err) < 0 && errno == EINTR) {
  }
  ::_exit(127);
}

} // namespace

void HUTProcess::endRunningGroup() {
  const pid_t group = gRunningGroup.load();
  // A negative id addresses the whole group. The test for zero matters, since kill with 0 would
  // hit the caller's own group.
  if (group > 0)
    ::kill(-group, SIGKILL);
}

HUTProcess::Result HUTProcess::run(const std::vector<std::string> &argv, const Options &options) {
  if (argv.empty() || argv.front().empty())
    throw HEXError("No program to run");
  HUTOwnedFd ownLog;
  // A descriptor from the caller wins over logPath and is not closed here; ownLog closes only a
  // file opened below.
  int log = options.logFd;
  if (log < 0 && !options.logPath.empty()) {
    ownLog.reset(::open(options.logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (ownLog.get() < 0)
      throw HEXError("Cannot write '" + options.logPath + "': " + std::strerror(errno));
    log = ownLog.get();
  }
  const std::string shownLog = options.logPath.empty() ? std::string("the log") : "'" + options.logPath + "'";

  int startError = 0;
  const std::string program = programPath(argv.front(), startError);
  if (startError)
    throw HEXError("Cannot start '" + argv.front() + "': " + std::strerror(startError));
  std::vector<std::string> args = argv;
  std::vector<std::string> env = mergedEnvironment(options.env);
  std::vector<char *> argp = pointers(args);
  std::vector<char *> envp = pointers(env);

  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0)
    throw HEXError(std::string("Cannot create a pipe: ") + std::strerror(errno));
  HUTOwnedFd outRead(ends[0]), outWrite(ends[1]);
  if (::pipe2(ends, O_CLOEXEC) != 0)
    throw HEXError(std::string("Cannot create a pipe: ") + std::strerror(errno));
  HUTOwnedFd reportRead(ends[0]), reportWrite(ends[1]);
  // Taken before the fork, so that the child can compare it with its parent id at that point.
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0)
    startChild(parent, outWrite.get(), reportWrite.get(), program.c_str(), argp.data(), envp.data(),
               options.workDir.empty() ? nullptr : options.workDir.c_str());
  // Saved at once, because closing the pipe ends may overwrite errno.
  const int forkError = errno;
  // The parent keeps only the reading ends: the pipes end with the child.
  outWrite.reset(-1);
  reportWrite.reset(-1);
  if (pid < 0)
    throw HEXError("Cannot start '" + argv.front() + "': " + std::strerror(forkError));
  // Also here: the group must exist before anyone signals it.
  ::setpgid(pid, pid);
  gRunningGroup.store(pid);
  int childError = 0;
  ssize_t reported = 0;
  // Blocks until the child has either started the program or failed: 0 bytes mean that execve
  // succeeded, a whole int is the errno value.
  while ((reported = ::read(reportRead.get(), &childError, sizeof childError)) < 0 && errno == EINTR) {
  }
  reportRead.reset(-1);
  if (reported == static_cast<ssize_t>(sizeof childError)) {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    // Cleared once the child is collected, as the system may then give the id to another process.
    gRunningGroup.store(0);
    throw HEXError("Cannot start '" + argv.front() + "': " + std::strerror(childError));
  }

  Result result;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(options.timeLimit);
  const std::uint64_t bound = options.maxLogBytes;
  std::uint64_t kept = 0;
  bool logFailed = false;
  int logError = 0;
  // True at the start, so that a log with no output kept gets no empty line before the closing
  // note.
  bool endsLine = true;
  bool open = true;
  bool exited = false;
  int status = 0;
  char buf[65536];
  // Both conditions are needed: a program may close its output and run on, or exit with output
  // still in the pipe.
  while (open || !exited) {
    int wait = 200;
    if (options.timeLimit) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) {
        ::kill(-pid, SIGKILL);
        result.timedOut = true;
        break;
      }
      // Waits at most 200 ms so that an exit is noticed even without output, and less near the
      // deadline: with 50 ms left it waits 50.
      wait = static_cast<int>(std::min<long long>(left, wait));
    }
    if (open) {
      pollfd p{outRead.get(), POLLIN, 0};
      int n = ::poll(&p, 1, exited ? 0 : wait);
      if (n > 0) {
        ssize_t got = ::read(outRead.get(), buf, sizeof buf);
        if (got > 0) {
          const std::size_t count = static_cast<std::size_t>(got);
          appendTail(result.tail, buf, count);
          // The first bytes up to the bound are kept; the rest is drained
          // so that the program does not block on a full pipe.
          std::size_t keep = count;
          // With a bound of 100, 90 bytes kept and 30 arriving, 10 are kept and 20 counted as
          // dropped; later pieces keep 0. The tail has already taken all 30.
          if (bound && kept + count > bound)
            keep = static_cast<std::size_t>(bound - kept);
          result.droppedBytes += count - keep;
          kept += keep;
          if (keep > 0) {
            // A failed write does not stop the run: the output is still drained, and the error is
            // thrown after the child is collected.
            if (log >= 0 && !logFailed && !HUTWriteAll(log, buf, keep)) {
              logFailed = true;
              logError = errno;
            }
            endsLine = buf[keep - 1] == '\n';
            if (options.onOutput)
              options.onOutput(std::string(buf, keep));
          }
          continue;
        }
        if (got == 0 || errno != EINTR)
          open = false;
      } else if (n == 0 && exited) {
        // The program is gone; what it left running may keep the pipe
        // open, but its output no longer belongs to this run.
        open = false;
      }
    } else {
      ::usleep(static_cast<useconds_t>(wait) * 1000);
    }
    if (!exited && ::waitpid(pid, &status, WNOHANG) == pid)
      exited = true;
  }
  outRead.reset(-1);
  // Reached after a timeout, when the killed child must still be collected to get its status and
  // leave no zombie.
  if (!exited) {
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  gRunningGroup.store(0);
  // appendTail may leave up to 8192 bytes, so the last cut is made here.
  if (result.tail.size() > kTailBytes)
    result.tail.erase(0, result.tail.size() - kTailBytes);
  if (result.droppedBytes && log >= 0 && !logFailed) {
    const std::string line = std::string(endsLine ? "" : "\n") + "[" + std::to_string(result.droppedBytes) +
                             " bytes of output dropped after the first " + std::to_string(bound) + " bytes]\n";
    if (!HUTWriteAll(log, line.data(), line.size())) {
      logFailed = true;
      logError = errno;
    }
  }
  if (logFailed)
    throw HEXError("Cannot write " + shownLog + ": " + std::strerror(logError));
  if (WIFEXITED(status))
    result.exitStatus = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    result.signal = WTERMSIG(status);
  return result;
}
