// Runs another program without a shell: the words are its argv as they
// stand. The program gets its own process group, /dev/null as input, and
// its output (stdout and stderr together) in a log file; a program still
// running at the time limit is ended with its whole group. The program
// also ends when the thread that started it goes (a parent-death signal),
// and endRunningGroup() lets a signal handler end it before the caller's
// process dies.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class HUTProcess {
public:
  struct Options {
    // The folder the program starts in; empty for the caller's.
    std::string workDir;
    // NAME=VALUE entries set on top of the caller's environment.
    std::vector<std::string> env;
    // Receives the output: an open descriptor the caller owns, else the
    // file at logPath (created or truncated, never through a link). Neither:
    // output is kept only in the result's tail.
    int logFd = -1;
    std::string logPath;
    // The log keeps the first maxLogBytes bytes of output; the rest is read
    // and dropped while the program runs on, and the log then ends with a
    // line telling how many bytes were dropped. 0 for no bound.
    std::uint64_t maxLogBytes = 0;
    // Seconds; 0 for no limit.
    unsigned timeLimit = 0;
    // Called with each piece of output as it arrives, up to the same bound.
    std::function<void(const std::string &)> onOutput;
  };

  struct Result {
    int exitStatus = -1; // the exit status, or -1 when ended by a signal
    int signal = 0;      // the signal that ended it, or 0
    bool timedOut = false;
    std::uint64_t droppedBytes = 0; // output beyond maxLogBytes
    std::string tail;               // the last part of the output
    bool succeeded() const { return !timedOut && signal == 0 && exitStatus == 0; }
  };

  // argv[0] is looked up in PATH when it has no '/'. Throws HEXError when
  // the program cannot be started or the log cannot be written.
  static Result run(const std::vector<std::string> &argv, const Options &options);

  // Kills the process group of the program running now, if any. Safe in a
  // signal handler.
  static void endRunningGroup();
};
