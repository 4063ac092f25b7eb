// korvane::open_solution: open project.

#include "HTCPiProjectInit.h"

#include "HTCCommandFamily.h"

#include "ComMsgMgr.h"
#include "HEXError.h"
#include "HPIEnv.h"
#include "HPIProjectMgr.h"
#include "HUTFile.h"

namespace {

using namespace brx::tcltasks;

// Opens a project file for the Tcl command korvane::open_solution. Execute validates the
// environment, tests that the file exists and hands the path to the global project manager; a
// missing file becomes a thrown message error carrying that path. The file can be given by option
// or as a bare argument.
struct HTCPiOpenSolutionTag1 {};
struct HTCPiOpenSolutionTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiOpenSolutionTag1, HTCPiOpenSolutionTag2>;

class HTCPiOpenSolutionTask : public HTCITaskHelper<HTCPiOpenSolutionTask, null_tag> {
public:
  static const char *fullName() { return "korvane::open_solution"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override {
    HPIEnv::validEnvironmentOrError();
    const std::string file = get_value<std::string>(*this, "file");
    if (HUTFile(file).exists()) {
      HPIProjectMgr::getGlobalMgr()->openProject(file);
      // No interpreter result is set here, unlike in create_solution; a script gets the solution
      // object from korvane::current_solution.
      return TCL_OK;
    }
    throw HEXError(
        HEXAll(ComMsgMgrInstance::createInstance(__FILE__, __LINE__, "vexa", ComMsgMgr::Error, "@60-376@%s", {file})));
  }
};

class HTCPiOpenSolutionFactory : public HTCIFactoryHelper<HTCPiOpenSolutionTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiOpenSolutionTask>("Open project", "project file");
  table.add_options();
  table.add_option("file", (new Value<std::string>()),
                   HTCTclTaskOptions::OptionDescription("Project file to be read", 0));
  // Lets the path stand without its option name, for one argument: open_solution foo.spr reads
  // foo.spr as -file.
  HTCPositional<HTCPiOpenSolutionTask>().add("file", 1);
}

} // namespace

void HTCPiProjectInit::HTCPiOpenSolution::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiOpenSolutionFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiOpenSolutionTask::fullName()))
    buildOptionTable();
}

void HTCPiProjectInit::HTCPiOpenSolution::uninit() {
  task_manager::unregisterFactory(HTCPiOpenSolutionTask::fullName());
}
