// The shell's answer to the signals that end it (SIGINT from the terminal,
// SIGTERM, SIGHUP): the program a flow runs is in its own process group,
// out of the terminal's reach, so the shell ends that group first and then
// dies of the signal as it would have. A signal the shell was started with
// ignored stays ignored.
#pragma once

namespace HSHSignals {

void endRunningProgramOnExit();

} // namespace HSHSignals
