// korvane::current_solution: get the current solution.

#include "HTCPiProjectInit.h"

#include "HTCCommandFamily.h"

#include "HPIProjUtils.h"

namespace {

using namespace brx::tcltasks;

// Returns the open project to Tcl for the command korvane::current_solution. Execute asks for the
// current project and passes it to n2t, which finds or makes the Tcl object that stands for it.
// Nothing in the project is changed, and the option table is built at init only when no
// description is loaded yet.
struct HTCPiCurrentSolutionTag1 {};
struct HTCPiCurrentSolutionTag2 {};
template <class T>
using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiCurrentSolutionTag1, HTCPiCurrentSolutionTag2>;

class HTCPiCurrentSolutionTask : public HTCITaskHelper<HTCPiCurrentSolutionTask, null_tag> {
public:
  static const char *fullName() { return "korvane::current_solution"; }
  std::string short_name(const std::string &) const override { return "current_solution"; }
  const char *owner() const override { return "korvane-tools"; }
  // -filter is accepted for the help's sake; one object has nothing to filter.
  int execute(Tcl_Interp *interp) override {
    HPIProject *solution = HPIProjUtils::getCurrentProjectOrError();
    // While a cached Tcl object is alive and its epoch still matches, repeated calls return that
    // same object; otherwise n2t makes a new one from the display text. It yields null only for a
    // null project.
    if (Tcl_Obj *obj = detail::n2t<HPIProject *, HTCPiCurrentSolutionTag1, HTCPiCurrentSolutionTag2>(solution))
      Tcl_SetObjResult(interp, obj);
    return TCL_OK;
  }
};

class HTCPiCurrentSolutionFactory : public HTCIFactoryHelper<HTCPiCurrentSolutionTask> {};

void buildOptionTable() {
  options_description &table =
      HTCBeginOptionTable<HTCPiCurrentSolutionTask>("Get the current solution", "current solution object");
  table.add_options();
  table.add_option("filter", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Filter list with expression", 0));
}

} // namespace

void HTCPiProjectInit::HTCPiCurrentSolution::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiCurrentSolutionFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiCurrentSolutionTask::fullName()))
    buildOptionTable();
}

void HTCPiProjectInit::HTCPiCurrentSolution::uninit() {
  task_manager::unregisterFactory(HTCPiCurrentSolutionTask::fullName());
}
