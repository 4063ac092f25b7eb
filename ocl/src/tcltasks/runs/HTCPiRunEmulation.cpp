// korvane::run_emulation: run emulation.

#include "HTCPiRunsInit.h"

#include "HTCCommandFamily.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiRunEmulationTag1 {};
struct HTCPiRunEmulationTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiRunEmulationTag1, HTCPiRunEmulationTag2>;

class HTCPiRunEmulationTask : public HTCITaskHelper<HTCPiRunEmulationTask, null_tag> {
public:
  static const char *fullName() { return "korvane::run_emulation"; }
  std::string short_name(const std::string &) const override { return "run_emulation"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override { throw HTCErrors::not_implemented(); }
};

class HTCPiRunEmulationFactory : public HTCIFactoryHelper<HTCPiRunEmulationTask> {};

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

void HTCPiRunsInit::HTCPiRunEmulation::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiRunEmulationFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiRunEmulationTask::fullName()))
    buildOptionTable();
}

void HTCPiRunsInit::HTCPiRunEmulation::uninit() { task_manager::unregisterFactory(HTCPiRunEmulationTask::fullName()); }
