// korvane::debug::get_run_status: get the status of runs.

#include "HTCPiDebugInit.h"

#include "HTCCommandFamily.h"
#include "HTCTclResult.h"
#include "collection_conversions.h"

#include "HADAFileSet.h"
#include "HADAStaleReasons.h"
#include "HPAParamMgr.h"
#include "HPIClBinary.h"
#include "HPIClBinaryMgr.h"
#include "HPIExpRun.h"
#include "HPIKernel.h"
#include "HPIKernelMgr.h"
#include "HPIProjRunMgr.h"
#include "HPIProjUtils.h"
#include "HPIProject.h"
#include "HSTStringUtils.h"
#include "HSTVector.h"

#include <memory>
#include <mutex>
#include <sstream>
#include <string>

namespace {

using namespace brx::tcltasks;

// Builds a text report on runs: their status, whether they are stale and for what reasons. execute
// checks the flow and a parameter, then reports either the runs given with -run or, when there are
// none, the host, compile and link runs of the current project. Both paths print each run through
// writeStatusBlock into one string stream, which becomes the Tcl result at the end. The tag types
// tie the converter for -run to this command alone, and that specialization has to stand before
// the option table that uses it.
struct HTCPiGetRunStatusTag1 {};
struct HTCPiGetRunStatusTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiGetRunStatusTag1, HTCPiGetRunStatusTag2>;
template <class T> using List = tcl_value_semantic<T, tcltypes::tclcoll, HTCPiGetRunStatusTag1, HTCPiGetRunStatusTag2>;
using Runs = tcl_collection<HSTVector<HPIExpRun *>>;

} // namespace

// -run takes runs of the open solution only, given as run objects,
// collections or a list of these; an element that is itself a list is
// refused rather than flattened, and so is a run name.
template <> struct brx::tcltasks::detail::option_converter<Runs, HTCPiGetRunStatusTag1, HTCPiGetRunStatusTag2> {
  // Returns a filled collection or lets the exception out, so a list with one bad element gives no
  // partial set of runs.
  static Runs convert(Tcl_Interp *, Tcl_Obj *obj) {
    Runs result;
    to_open_model_collection<HPIExpRun *, tcl_collection_container_traits, HTCPiGetRunStatusTag1,
                             HTCPiGetRunStatusTag2>(result, obj);
    return result;
  }
};

namespace {

class HTCPiGetRunStatusTask : public HTCITaskHelper<HTCPiGetRunStatusTask, null_tag> {
public:
  static const char *fullName() { return "korvane::debug::get_run_status"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *interp) override;
};

// The run's status, whether it is stale and why, each line indented.
void writeStatusBlock(std::ostream &out, HPIExpRun *run) {
  // Expects a non-null run; the callers test the result of getRun before they come here.
  HPIExpInfo *info = run->getExpInfo();
  HADAFileSet *srcSet = info->getSrcSet();
  // The run is updated and its sources, if it has a source set, are refreshed before anything is
  // read, because the status and the staleness printed below depend on that state.
  run->update();
  if (srcSet)
    srcSet->refreshSrcs();
  // The cast is not checked at run time, so every run passed in has to be an HAXPExpRunBase.
  HAXPRunStatus &record = static_cast<HAXPExpRunBase *>(run)->getStatus();
  std::string status;
  {
    // The text is copied under the record's mutex, and the lock ends with this block, so it is not
    // held while the stream is written or staleness is worked out.
    std::lock_guard<std::mutex> lock(record.mutex);
    status = record.text;
  }
  out << "      status : " << status << "\n";
  if (!run->getExpInfo()->isStale()) {
    out << "      stale : no\n";
    return;
  }
  out << "      stale : yes\n";
  // Reasons are gathered only for a stale run. The iterator is declared after the object it walks
  // and is therefore destroyed before it; keep that order. With no reasons recorded, the block
  // ends at "stale : yes".
  std::unique_ptr<HADAStaleReasons> reasons(new HADAStaleReasons());
  run->getExpInfo()->getStaleReasons(*reasons);
  std::unique_ptr<HSTFwdIter<const HADAStaleReason *>> it(reasons->createStaleReasonIter());
  while (it->more())
    out << "      stalereason : " << it->next()->getStaleSummaryString() << "\n";
}

// The host run, then each kernel's compile run and each binary's link run
// for the flow, with a line for each run that does not exist.
void writeSolutionReport(std::ostream &out, const std::string &flow) {
  HPIProject *project = HPIProjUtils::getCurrentProjectOrError();
  HPIProjRunMgr *runMgr = project->getRunMgr();
  // A null result means there is no such run; the report then says NA and goes on.
  if (HPIExpRun *host = runMgr->getRun("host_compile")) {
    out << "host compile run : "
        << "host_compile"
        << "\n";
    writeStatusBlock(out, host);
  } else {
    out << "host compile run : NA\n";
  }

  std::unique_ptr<HSTFwdIter<HPIKernel *>> kernels(project->getKernelMgr()->createKernelIter());
  std::unique_ptr<HSTFwdIter<HPIClBinary *>> binaries(project->getClBinaryMgr()->createClBinaryIter());
  while (kernels->more()) {
    HPIKernel *kernel = kernels->next();
    const std::string name = kernel->getName();
    // The run name is derived from the kernel and the flow, so the same kernel can have a
    // different run for each flow.
    const std::string runName = kernel->getDremcRunName(flow);
    HPIExpRun *run = runMgr->getRun(runName);
    // A missing run is not an error: a kernel k1 without one gives "compile run (kernel 'k1') :
    // NA", and the loop moves on to the next kernel.
    if (!run) {
      out << "compile run (kernel '" << name << "') : NA\n";
      continue;
    }
    out << "compile run : " << runName << "\n";
    out << "   kernel : " << name << "\n";
    writeStatusBlock(out, run);
  }
  while (binaries->more()) {
    HPIClBinary *binary = binaries->next();
    const std::string name = binary->getName();
    const std::string runName = binary->getDremcRunName(flow);
    HPIExpRun *run = runMgr->getRun(runName);
    // Handled as for kernels: the line names the binary, since there is no run to describe, and
    // the remaining binaries are still reported.
    if (!run) {
      out << "link run (binary '" << name << "') : NA\n";
      continue;
    }
    out << "link run : " << runName << "\n";
    out << "   opencl binary : " << name << "\n";
    writeStatusBlock(out, run);
  }
  binaries.reset();
  kernels.reset();
}

int HTCPiGetRunStatusTask::execute(Tcl_Interp *interp) {
  const std::string flow = get_value<std::string>(*this, "flow");
  Runs runs = get_value<Runs>(*this, "run");
  // Case is ignored, so "HW" is accepted. The check comes before the choice of report, so a wrong
  // flow is refused even when runs are given and the flow would not be used.
  if (!HSTStringUtils::iequals(flow, "sw_emu") && !HSTStringUtils::iequals(flow, "hw_emu") &&
      !HSTStringUtils::iequals(flow, "hw"))
    throw HTCErrors::command_failed(
        "Invalid value specified for option '-flow'. Valid options are 'sw_emu', 'hw_emu' and 'hw'");
  // This too applies to both kinds of report, and it stops the command before any run is updated.
  if (!HPAParamMgr::getBool("compiler.enableDremcRuns"))
    throw HTCErrors::command_failed("Please set parameter compiler.enableDremcRuns to true");

  std::ostringstream report;
  const HSTVector<HPIExpRun *> &given = runs.container();
  // Emptiness selects the report: without -run, or with a collection that holds no runs, the whole
  // project is reported. Otherwise only the given runs appear, in their given order.
  if (!given.empty()) {
    for (HPIExpRun *run : given) {
      report << "run : " << static_cast<HAXPExpRunBase *>(run)->getName() << "\n";
      writeStatusBlock(report, run);
    }
  } else {
    // The flow word goes on as the user wrote it.
    writeSolutionReport(report, flow);
  }
  // The result is set once, from the finished text, so an exception while a run is being read
  // leaves no half-written report behind.
  HTCTclUtils::setResult<std::string>(interp, report.str());
  return TCL_OK;
}

class HTCPiGetRunStatusFactory : public HTCIFactoryHelper<HTCPiGetRunStatusTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiGetRunStatusTask>("Get the status of runs", "run status");
  table.add_options();
  // The provider creates a new collection when called. Handles share the collection they refer to,
  // so one stored default would be common to all its users.
  table.add_option("run",
                   (new List<Runs>())->default_value(Runs(), "")->default_provider([] { return Runs::create(); }),
                   HTCTclTaskOptions::OptionDescription("Run objects", 0));
  // The default is one of the accepted words, so a call without -flow passes the check in execute.
  table.add_option("flow", (new Value<std::string>())->default_value("sw_emu", "sw_emu"),
                   HTCTclTaskOptions::OptionDescription("Flow target, valid values are sw_emu, hw_emu and hw", 0));
  HTCPositional<HTCPiGetRunStatusTask>().add("run", 1);
}

} // namespace

void HTCPiDebugInit::HTCPiGetRunStatus::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiGetRunStatusFactory>(interp);
  // Keeps a second init from adding the options again while the description is still loaded; the
  // factory is registered either way.
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiGetRunStatusTask::fullName()))
    buildOptionTable();
}

void HTCPiDebugInit::HTCPiGetRunStatus::uninit() { task_manager::unregisterFactory(HTCPiGetRunStatusTask::fullName()); }
