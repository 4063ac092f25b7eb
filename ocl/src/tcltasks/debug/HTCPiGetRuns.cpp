// korvane::debug::get_runs: get a list of runs.

#include "HTCPiDebugInit.h"

#include "HTCCommandFamily.h"
#include "collection_conversions.h"

#include "HPAParamMgr.h"
#include "HPIExpRun.h"
#include "HPIProjRunMgr.h"
#include "HPIProjUtils.h"
#include "HPIProject.h"
#include "HSTVector.h"

#include <memory>

namespace {

using namespace brx::tcltasks;

struct HTCPiGetRunsTag1 {};
struct HTCPiGetRunsTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiGetRunsTag1, HTCPiGetRunsTag2>;
using Runs = tcl_collection<HSTVector<HPIExpRun *>>;

class HTCPiGetRunsTask : public HTCITaskHelper<HTCPiGetRunsTask, null_tag> {
public:
  static const char *fullName() { return "korvane::debug::get_runs"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *interp) override;
};

// The pattern is a run name, looked up as it stands: no wildcards.
int HTCPiGetRunsTask::execute(Tcl_Interp *interp) {
  const std::string pattern = get_value<std::string>(*this, "patterns");
  // Tested before the project is asked for, so a switched-off parameter is reported first even
  // when there is no project.
  if (!HPAParamMgr::getBool("compiler.enableDremcRuns"))
    throw HTCErrors::command_failed("Please set parameter compiler.enableDremcRuns to true");

  Runs result = Runs::create();
  // A reference into result, not a copy: pushing to found fills the collection that is returned.
  HSTVector<HPIExpRun *> &found = result.container();
  HPIProjRunMgr *runMgr = HPIProjUtils::getCurrentProjectOrError()->getRunMgr();
  if (!pattern.empty()) {
    // An unknown name is no error: nothing is pushed and the command ends in the empty case below.
    if (HPIExpRun *run = runMgr->getRun(pattern))
      found.push_back(run);
  } else {
    std::unique_ptr<HSTFwdIter<HPIExpRun *>> it(runMgr->createRunIter());
    // Null entries are skipped, which keeps the rule that a collection holds no absent element.
    while (it->more())
      if (HPIExpRun *run = it->next())
        found.push_back(run);
  }
  // With no run found the command succeeds without setting a collection, so a script must not take
  // success as proof of a match.
  if (found.empty())
    return TCL_OK;
  // Must follow the last push, so that no Tcl list made from earlier contents stands in for the
  // result.
  result.base()->invalidate_tcllist();
  return set_collection_result(interp, result);
}

class HTCPiGetRunsFactory : public HTCIFactoryHelper<HTCPiGetRunsTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiGetRunsTask>("Get a list of runs", "list of run objects");
  table.add_options();
  table.add_option("patterns", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Match run names against patterns", 0));
  // A bare argument is taken as -patterns.
  HTCPositional<HTCPiGetRunsTask>().add("patterns", 1);
}

} // namespace

void HTCPiDebugInit::HTCPiGetRuns::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiGetRunsFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiGetRunsTask::fullName()))
    buildOptionTable();
}

void HTCPiDebugInit::HTCPiGetRuns::uninit() { task_manager::unregisterFactory(HTCPiGetRunsTask::fullName()); }
