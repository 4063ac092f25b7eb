// korvane::debug::save_project: save the current project.

#include "HTCPiDebugInit.h"

#include "HTCCommandFamily.h"

#include "HPIEnv.h"
#include "HPIProjUtils.h"
#include "HPIProjectMgr.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiSaveProjectTag1 {};

class HTCPiSaveProjectTask : public HTCITaskHelper<HTCPiSaveProjectTask, null_tag> {
public:
  static const char *fullName() { return "korvane::debug::save_project"; }
  const char *owner() const override { return "korvane-tools"; }
  bool flag9() const override { return true; }
  int execute(Tcl_Interp *interp) override;
};

// The project manager writes the file atomically and throws when it
// cannot, so a failed save is the command's error, never a quiet success.
int HTCPiSaveProjectTask::execute(Tcl_Interp *) {
  HPIEnv::validEnvironmentOrError();
  HPIProject *solution = HPIProjUtils::getCurrentProjectOrError();
  HPIProjectMgr::getGlobalMgr()->saveProject(solution);
  return TCL_OK;
}

class HTCPiSaveProjectFactory : public HTCIFactoryHelper<HTCPiSaveProjectTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiSaveProjectTask>("Save the current project", "");
  table.add_options();
}

} // namespace

void HTCPiDebugInit::HTCPiSaveProject::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiSaveProjectFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiSaveProjectTask::fullName()))
    buildOptionTable();
}

void HTCPiDebugInit::HTCPiSaveProject::uninit() { task_manager::unregisterFactory(HTCPiSaveProjectTask::fullName()); }
