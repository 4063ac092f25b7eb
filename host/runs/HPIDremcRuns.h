// The runs the build flows keep when the parameter
// "compiler.enableDremcRuns" is true: the host program's run
// "host_compile", a compile run per kernel and flow, and a link run per
// OpenCL binary and flow whose parents are the compile runs of its kernels.
// Each run works in <solution>/runs/<name>, made when the run is.
//
// A flow calls update*Run before its work, then the run's setQueued,
// setRunning and setFinished as the work goes (HPIRunStep does the last
// two), and saves the solution.
#pragma once

#include "HPICTypes.h"

#include <string>
#include <vector>

class HPIClBinary;
class HPIExpRun;
class HPIKernel;
class HPIProject;

namespace HPIDremcRuns {

constexpr const char *kHostRunName = "host_compile";
constexpr const char *kFlowVersion = "1.0";

// Whether the build flows keep runs.
bool isEnabled();
// The run-name word of a flow kind: "sw_emu", "hw_emu" or "hw"; empty for
// an unknown kind.
std::string flowWord(HPICTypes::CompilerFlowType kind);

// Each returns the run, created (with its folder) on first use; a run that
// exists gets its source set or parents brought up to date. flow is a flow
// word in any case. HEXError when the folder cannot be made.
HPIExpRun *updateHostRun(HPIProject &project);
HPIExpRun *updateKernelRun(const HPIKernel &kernel, const std::string &flow);
// Also updates the compile runs of the binary's kernels, its parents, once
// each in compute-unit order.
HPIExpRun *updateLinkRun(const HPIClBinary &binary, const std::string &flow);

} // namespace HPIDremcRuns

// One step of a flow on a run: the run is running while the step lasts,
// completed when the step calls succeed(), failed otherwise, also when an
// exception ends the step. A null run makes it do nothing.
class HPIRunStep {
public:
  explicit HPIRunStep(HPIExpRun *run);
  ~HPIRunStep();
  HPIRunStep(const HPIRunStep &) = delete;
  HPIRunStep &operator=(const HPIRunStep &) = delete;
  void succeed();

private:
  HPIExpRun *mRun;
  bool mFinished = false;
};
