// korvane::compile_emulation: compile emulation.

#include "HTCPiRunsInit.h"

#include "HTCCommandFamily.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiCompileEmulationTag1 {};
struct HTCPiCompileEmulationTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiCompileEmulationTag1, HTCPiCompileEmulationTag2>;

class HTCPiCompileEmulationTask : public HTCITaskHelper<HTCPiCompileEmulationTask, null_tag> {
public:
  static const char *fullName() { return "korvane::compile_emulation"; }
  std::string short_name(const std::string &) const override { return "compile_emulation"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override { throw HTCErrors::not_implemented(); }
};

class HTCPiCompileEmulationFactory : public HTCIFactoryHelper<HTCPiCompileEmulationTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiCompileEmulationTask>("Compile emulation", "");
  table.add_options();
  table.add_option("flow", (new Value<std::string>())->default_value("cpu", "cpu"),
                   HTCTclTaskOptions::OptionDescription("Compilation flow, cpu|hardware", 0));
  table.add_option("num_devices", (new Value<unsigned int>())->default_value(1u, "0x0"),
                   HTCTclTaskOptions::OptionDescription("number of devices", 0));
  table.add_option("opencl_binary", (new Value<HPIClBinary *>())->default_value(nullptr, ""),
                   HTCTclTaskOptions::OptionDescription("OpenCL Binary object", 0));
}

} // namespace

void HTCPiRunsInit::HTCPiCompileEmulation::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiCompileEmulationFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiCompileEmulationTask::fullName()))
    buildOptionTable();
}

void HTCPiRunsInit::HTCPiCompileEmulation::uninit() { task_manager::unregisterFactory(HTCPiCompileEmulationTask::fullName()); }
