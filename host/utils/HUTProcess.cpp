/*
 * Starts a program with its stdout and stderr joined on one pipe, and passes what it prints to the
 * log, the tail and the callback. A single loop watches both the pipe and the child, since either
 * may finish first. The child leads its own process group, so the time limit can kill it along
 * with what it started in that group. Whichever way the loop ends, the child is reaped before its
 * status is read.
 */
#include "HUTProcess.h"

#include "HEXError.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

const std::size_t kTailBytes = 4096;

// The caller's environment with the given entries set over it, in a fixed
// order.
std::vector<std::string> mergedEnvironment(const std::vector<std::string> &extra) {
  // Keyed by name, so a later entry replaces an earlier one: an inherited PATH=/a followed by an
  // extra PATH=/b leaves only PATH=/b.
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

// The result points into words, which must stay alive and unchanged while it is used; the closing
// null marks the end of the array for exec.
std::vector<char *> pointers(std::vector<std::string> &words) {
  std::vector<char *> out;
  for (std::string &w : words)
    out.push_back(w.data());
  out.push_back(nullptr);
  return out;
}

// Owns the spawn attributes and file actions.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
};

// The tail may grow to 8192 bytes before it is cut to its last 4096, which saves shifting the text
// for every piece; run makes the final cut.
void appendTail(std::string &tail, const char *data, std::size_t n) {
  tail.append(data, n);
  if (tail.size() > 2 * kTailBytes)
    tail.erase(0, tail.size() - kTailBytes);
}

} // namespace

HUTProcess::Result HUTProcess::run(const std::vector<std::string> &argv, const Options &options) {
  if (argv.empty() || argv.front().empty())
    throw HEXError("No program to run");
  std::ofstream log;
  if (!options.logPath.empty()) {
    log.open(options.logPath, std::ios::binary | std::ios::trunc);
    if (!log)
      throw HEXError("Cannot write '" + options.logPath + "': " + std::strerror(errno));
  }

  int fds[2];
  // Close-on-exec keeps the pipe's own descriptors out of the program, which gets only the copies
  // made as 1 and 2.
  if (::pipe2(fds, O_CLOEXEC) != 0)
    throw HEXError(std::string("Cannot create a pipe: ") + std::strerror(errno));
  SpawnSetup setup;
  posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&setup.actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&setup.actions, fds[1], 2);
  if (!options.workDir.empty())
    posix_spawn_file_actions_addchdir_np(&setup.actions, options.workDir.c_str());
  // Its own group, so that the time limit ends whatever it started too.
  posix_spawnattr_setpgroup(&setup.attr, 0);
  sigset_t defaults;
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec, so a caller ignoring SIGPIPE would otherwise pass
  // that on.
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&setup.attr, &defaults);
  posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> args = argv;
  std::vector<std::string> env = mergedEnvironment(options.env);
  std::vector<char *> argp = pointers(args);
  std::vector<char *> envp = pointers(env);
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, argp[0], &setup.actions, &setup.attr, argp.data(), envp.data());
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    // posix_spawnp returns the error number, so the message is made from rc and not from errno.
    throw HEXError("Cannot start '" + argv.front() + "': " + std::strerror(rc));
  }

  Result result;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(options.timeLimit);
  bool open = true;
  bool exited = false;
  int status = 0;
  char buf[8192];
  while (open || !exited) {
    int wait = 200;
    if (options.timeLimit) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) {
        ::kill(-pid, SIGKILL);
        result.timedOut = true;
        break;
      }
      // The child's exit does not wake poll while another process holds the pipe, so a wait lasts
      // at most 200 ms; with 50 ms left it lasts 50.
      wait = static_cast<int>(std::min<long long>(left, wait));
    }
    if (open) {
      pollfd p{fds[0], POLLIN, 0};
      int n = ::poll(&p, 1, exited ? 0 : wait);
      if (n > 0) {
        ssize_t got = ::read(fds[0], buf, sizeof buf);
        if (got > 0) {
          log.write(buf, got);
          appendTail(result.tail, buf, static_cast<std::size_t>(got));
          if (options.onOutput)
            options.onOutput(std::string(buf, static_cast<std::size_t>(got)));
          // Waiting output is read before the child's state is checked again, but the time limit
          // still applies on each round.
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
  ::close(fds[0]);
  // After a time-out the killed child may not be reaped yet; this blocking wait fills in status
  // and leaves no zombie.
  if (!exited) {
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (result.tail.size() > kTailBytes)
    result.tail.erase(0, result.tail.size() - kTailBytes);
  log.flush();
  // The flush brings out late write errors, such as a full disk. Without a log path the stream was
  // never opened, so its state means nothing.
  if (!options.logPath.empty() && !log)
    throw HEXError("Cannot write '" + options.logPath + "'");
  if (WIFEXITED(status))
    result.exitStatus = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    result.signal = WTERMSIG(status);
  return result;
}
