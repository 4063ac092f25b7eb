// korvane::debug::get_run_status: get the status of runs.

#include "HTCPiDebugInit.h"

#include "HTCCommandFamily.h"
#include <vector>

namespace {

using namespace brx::tcltasks;

struct HTCPiGetRunStatusTag1 {};
struct HTCPiGetRunStatusTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiGetRunStatusTag1, HTCPiGetRunStatusTag2>;
template <class T> using List = tcl_value_semantic<T, tcltypes::tclcoll, HTCPiGetRunStatusTag1, HTCPiGetRunStatusTag2>;

class HTCPiGetRunStatusTask : public HTCITaskHelper<HTCPiGetRunStatusTask, null_tag> {
public:
  static const char *fullName() { return "korvane::debug::get_run_status"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override { throw HTCErrors::not_implemented(); }
};

class HTCPiGetRunStatusFactory : public HTCIFactoryHelper<HTCPiGetRunStatusTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiGetRunStatusTask>("Get the status of runs", "run status");
  table.add_options();
  table.add_option("run", (new List<std::vector<HPIExpRun *>>())->default_value(std::vector<HPIExpRun *>(), ""),
                   HTCTclTaskOptions::OptionDescription("Run objects", 0));
  table.add_option("flow", (new Value<std::string>())->default_value("sw_emu", "sw_emu"),
                   HTCTclTaskOptions::OptionDescription("Flow target, valid values are sw_emu, hw_emu and hw", 0));
  HTCPositional<HTCPiGetRunStatusTask>().add("run", 1);
}

} // namespace

void HTCPiDebugInit::HTCPiGetRunStatus::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiGetRunStatusFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiGetRunStatusTask::fullName()))
    buildOptionTable();
}

void HTCPiDebugInit::HTCPiGetRunStatus::uninit() { task_manager::unregisterFactory(HTCPiGetRunStatusTask::fullName()); }
