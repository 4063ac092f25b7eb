// korvane::run_emulation: run emulation.

#include "HTCPiRunsInit.h"

#include "HTCCommandFamily.h"
#include "ComMsgMgr.h"
#include "HPAParamMgr.h"
#include "HPICTypes.h"
#include "HPIVerifier.h"

#include <memory>

namespace {

using namespace brx::tcltasks;

// Empty types that make Value distinct for this command.
struct HTCPiRunEmulationTag1 {};
struct HTCPiRunEmulationTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiRunEmulationTag1, HTCPiRunEmulationTag2>;

class HTCPiRunEmulationTask : public HTCITaskHelper<HTCPiRunEmulationTask, null_tag> {
public:
  // The key under which init checks for a description and uninit unregisters.
  static const char *fullName() { return "korvane::run_emulation"; }
  std::string short_name(const std::string &) const override { return "run_emulation"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override;
};

// Frames one verifier run with a start and an end message. A bad flow throws before the first
// message, and an exception from the run skips the last one.
int HTCPiRunEmulationTask::execute(Tcl_Interp *) {
  const std::string flow = get_value<std::string>(*this, "flow");
  HPIClBinary *binary = get_value<HPIClBinary *>(*this, "opencl_binary");
  const bool quiet = get_value<bool>(*this, "quiet");
  const std::string args = get_value<std::string>(*this, "args");
  const bool debug = get_value<bool>(*this, "debug");
  const HPICTypes::CompilerFlowType kind = HPICTypes::getCompilerFlowType(flow);
  // Names the two emulation flows instead of comparing numbers, so the system flow, which
  // run_system uses, is rejected here.
  if (kind != HPICTypes::CFT_CpuEmulation && kind != HPICTypes::CFT_HardwareEmulation)
    throw HTCErrors::command_failed(
        "Invalid value specified for option '-flow'. Valid options are 'cpu' and 'hardware'");
  // Lifts quiet mode just for the start message, then restores it so that the run itself is quiet
  // if asked.
  ComMsgMgr::resetTclQuiet();
  ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Info, "@60-348@%s", {flow});
  if (quiet)
    ComMsgMgr::setTclQuiet();
  std::unique_ptr<HPIVerifier> verifier(new HPIVerifier());
  // Must be set before the run that is to see it. The parameter is left at "true" when the command
  // ends, so it can also affect later commands.
  if (debug)
    HPAParamMgr::set("compiler.preserveDremcTempProjectDir", "true");
  // The binary goes to the verifier as it is, null when the option is omitted; unlike the compile
  // commands, this one does not expand null into a list.
  verifier->run(kind, binary, quiet, args, debug);
  // The run is over, so the same lift and restore is repeated for the end message. With quiet set,
  // the command leaves quiet mode on.
  ComMsgMgr::resetTclQuiet();
  ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Info, "@60-349@%s", {flow});
  if (quiet)
    ComMsgMgr::setTclQuiet();
  return TCL_OK;
}

class HTCPiRunEmulationFactory : public HTCIFactoryHelper<HTCPiRunEmulationTask> {};

// Both texts shown for flow and debug match the real defaults: "cpu", and false unless the bare
// debug option turns it on.
void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiRunEmulationTask>("Run emulation", "");
  table.add_options();
  table.add_option("flow", (new Value<std::string>())->default_value("cpu", "cpu"),
                   HTCTclTaskOptions::OptionDescription("Verification flow, cpu|hardware", 0));
  table.add_option("debug", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"),
                   HTCTclTaskOptions::OptionDescription("Run emulation with GDB", 0));
  table.add_option("opencl_binary", (new Value<HPIClBinary *>())->default_value(nullptr, ""),
                   HTCTclTaskOptions::OptionDescription("OpenCL Binary object", 0));
  table.add_option("args", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Additional arguments to host executable", 0));
}

} // namespace

// Option table and factory are handled apart: the factory is registered on every call, the table
// only without a loaded description.
void HTCPiRunsInit::HTCPiRunEmulation::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiRunEmulationFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiRunEmulationTask::fullName()))
    buildOptionTable();
}

void HTCPiRunsInit::HTCPiRunEmulation::uninit() { task_manager::unregisterFactory(HTCPiRunEmulationTask::fullName()); }
