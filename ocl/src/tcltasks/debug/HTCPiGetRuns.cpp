// korvane::debug::get_runs: get a list of runs.

#include "HTCPiDebugInit.h"

#include "HTCCommandFamily.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiGetRunsTag1 {};
struct HTCPiGetRunsTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiGetRunsTag1, HTCPiGetRunsTag2>;

class HTCPiGetRunsTask : public HTCITaskHelper<HTCPiGetRunsTask, null_tag> {
public:
  static const char *fullName() { return "korvane::debug::get_runs"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override { throw HTCErrors::not_implemented(); }
};

class HTCPiGetRunsFactory : public HTCIFactoryHelper<HTCPiGetRunsTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiGetRunsTask>("Get a list of runs", "list of run objects");
  table.add_options();
  table.add_option("patterns", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Match run names against patterns", 0));
  HTCPositional<HTCPiGetRunsTask>().add("patterns", 1);
}

} // namespace

void HTCPiDebugInit::HTCPiGetRuns::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiGetRunsFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiGetRunsTask::fullName()))
    buildOptionTable();
}

void HTCPiDebugInit::HTCPiGetRuns::uninit() { task_manager::unregisterFactory(HTCPiGetRunsTask::fullName()); }
