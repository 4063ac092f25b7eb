// korvane::debug::reset_run: reset the run.

#include "HTCPiDebugInit.h"

#include "HTCCommandFamily.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiResetRunTag1 {};
struct HTCPiResetRunTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiResetRunTag1, HTCPiResetRunTag2>;

class HTCPiResetRunTask : public HTCITaskHelper<HTCPiResetRunTask, null_tag> {
public:
  static const char *fullName() { return "korvane::debug::reset_run"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override { throw HTCErrors::not_implemented(); }
};

class HTCPiResetRunFactory : public HTCIFactoryHelper<HTCPiResetRunTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiResetRunTask>("Reset the run", "");
  table.add_options();
  table.add_option("run", (new Value<HPIExpRun *>()),
                   HTCTclTaskOptions::OptionDescription("Run to modify", 0));
  table.add_option("clean_all", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true")->marked(),
                   HTCTclTaskOptions::OptionDescription("Remove all files and directories under run directory from the disk", 0));
  table.add_option("remove_run_dir", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true")->marked(),
                   HTCTclTaskOptions::OptionDescription("Delete the run directory from disk", 0));
  HTCPositional<HTCPiResetRunTask>().add("run", 1);
}

} // namespace

void HTCPiDebugInit::HTCPiResetRun::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiResetRunFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiResetRunTask::fullName()))
    buildOptionTable();
}

void HTCPiDebugInit::HTCPiResetRun::uninit() { task_manager::unregisterFactory(HTCPiResetRunTask::fullName()); }
