// Runs another program without a shell: the words are its argv as they
// stand. The program gets its own process group, /dev/null as input, and
// its output (stdout and stderr together) in a log file; a program still
// running at the time limit is ended with its whole group.
#pragma once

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
    // Receives the whole output; truncated first. Empty: output is kept
    // only in the result's tail.
    std::string logPath;
    // Seconds; 0 for no limit.
    unsigned timeLimit = 0;
    // Called with each piece of output as it arrives.
    std::function<void(const std::string &)> onOutput;
  };

  struct Result {
    int exitStatus = -1; // the exit status, or -1 when ended by a signal
    int signal = 0;      // the signal that ended it, or 0
    bool timedOut = false;
    std::string tail; // the last part of the output
    bool succeeded() const { return !timedOut && signal == 0 && exitStatus == 0; }
  };

  // argv[0] is looked up in PATH when it has no '/'. Throws HEXError when
  // the program cannot be started or the log cannot be written.
  static Result run(const std::vector<std::string> &argv, const Options &options);
};
