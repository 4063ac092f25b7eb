// korvane::create_solution: creates a solution in a folder named after it.

#include "HTCPiProjectInit.h"

#include "HTCCommandFamily.h"

#include "HPIEnv.h"
#include "HPIProject.h"
#include "HPIProjectMgr.h"
#include "HPITaskUtils.h"
#include "HUTFile.h"

namespace {

using namespace brx::tcltasks;

// Creates a solution for the Tcl command korvane::create_solution, saves it and returns its object
// as the command's result. Control runs from the environment check through the option checks to
// the project's creation, so a refused call leaves the disk as it was. The new project then goes
// through the global project manager's save and the n2t conversion, which caches a Tcl object for
// it. Later commands given that Tcl object find the project through the same cache.
struct HTCPiCreateSolutionTag1 {};
struct HTCPiCreateSolutionTag2 {};
template <class T>
using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiCreateSolutionTag1, HTCPiCreateSolutionTag2>;

class HTCPiCreateSolutionTask : public HTCITaskHelper<HTCPiCreateSolutionTask, null_tag> {
public:
  static const char *fullName() { return "korvane::create_solution"; }
  std::string short_name(const std::string &) const override { return "create_solution"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *interp) override;
};

int HTCPiCreateSolutionTask::execute(Tcl_Interp *interp) {
  HPIEnv::validEnvironmentOrError();
  const std::string dir = get_value<std::string>(*this, "dir");
  const bool force = get_value<bool>(*this, "force");
  const bool skipExistsCheck = get_value<bool>(*this, "skip_exists_check");
  const std::string name = get_value<std::string>(*this, "name");
  // The default is an empty string, so a missing -name and an explicit empty one are both refused
  // here, before the name becomes part of a path.
  if (!specified_option("name") || name.empty())
    throw HTCErrors::command_failed("Expected a solution name (-name) to be provided.\n");
  // Skipping the check does not imply -force: createSolution below still receives force as the
  // user gave it.
  if (!skipExistsCheck) {
    const std::string s = HUTFile::getDirSeparator();
    // The folder and the file both carry the solution's name: with dir "." and name "foo", and "/"
    // as separator, the path is "./foo/foo.spr".
    const std::string path = dir + s + name + s + name + ".spr";
    if (!force && HUTFile(path).exists())
      throw HTCErrors::command_failed("The solution already exists on disk. Rerun the create_solution command with the "
                                      "'-force' switch if you intend on overwriting the project.\n");
  }
  HPIProject *solution = HPITaskUtils::createSolution(name, dir, true, force);
  if (!solution)
    throw HTCErrors::command_failed("The solution '" + name + "' could not be created.\n");
  // Saved only after the null check and before the object is handed out, so a script receives a
  // solution for which a save was already requested.
  HPIProjectMgr::getGlobalMgr()->saveProject(solution);
  if (Tcl_Obj *obj = detail::n2t<HPIProject *, HTCPiCreateSolutionTag1, HTCPiCreateSolutionTag2>(solution))
    Tcl_SetObjResult(interp, obj);
  return TCL_OK;
}

class HTCPiCreateSolutionFactory : public HTCIFactoryHelper<HTCPiCreateSolutionTask> {};

void buildOptionTable() {
  options_description &table =
      HTCBeginOptionTable<HTCPiCreateSolutionTask>("Create a new solution", "the new solution object");
  table.add_options();
  table.add_option("name", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Solution name", 0));
  table.add_option("dir", (new Value<std::string>())->default_value(".", "."),
                   HTCTclTaskOptions::OptionDescription("Directory where the solution file is saved", 0));
  // The switch may stand without a value, which then means true; leaving it out means false.
  table.add_option(
      "skip_exists_check", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true")->marked(),
      HTCTclTaskOptions::OptionDescription("Skips the check (and error) for already existing project on disk", 0));
  table.add_option("force", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"),
                   HTCTclTaskOptions::OptionDescription("Overwrite existing solution directory", 0));
}

} // namespace

void HTCPiProjectInit::HTCPiCreateSolution::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiCreateSolutionFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiCreateSolutionTask::fullName()))
    buildOptionTable();
}

void HTCPiProjectInit::HTCPiCreateSolution::uninit() {
  task_manager::unregisterFactory(HTCPiCreateSolutionTask::fullName());
}
