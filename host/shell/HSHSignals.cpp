#include "HSHSignals.h"

#include "HUTProcess.h"

#include <csignal>

namespace {

void endProgramThenDie(int sig) {
  HUTProcess::endRunningGroup();
  // Delivered again once the handler returns, now with its default action.
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

} // namespace

namespace HSHSignals {

void endRunningProgramOnExit() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
      continue;
    struct sigaction action {};
    action.sa_handler = endProgramThenDie;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
  }
}

} // namespace HSHSignals
