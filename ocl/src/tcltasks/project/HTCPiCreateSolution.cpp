// korvane::create_solution: creates a solution in a folder named after it.

#include "HTCPiProjectInit.h"

#include "HTCCommandFamily.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiCreateSolutionTag1 {};
struct HTCPiCreateSolutionTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiCreateSolutionTag1, HTCPiCreateSolutionTag2>;

class HTCPiCreateSolutionTask : public HTCITaskHelper<HTCPiCreateSolutionTask, null_tag> {
public:
  static const char *fullName() { return "korvane::create_solution"; }
  std::string short_name(const std::string &) const override { return "create_solution"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override { throw HTCErrors::not_implemented(); }
};

class HTCPiCreateSolutionFactory : public HTCIFactoryHelper<HTCPiCreateSolutionTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiCreateSolutionTask>("Get a list of source files", "list of file objects");
  table.add_options();
  table.add_option("name", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Solution name", 0));
  table.add_option("dir", (new Value<std::string>())->default_value(".", "."),
                   HTCTclTaskOptions::OptionDescription("Directory where the solution file is saved", 0));
  table.add_option("skip_exists_check", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true")->marked(),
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

void HTCPiProjectInit::HTCPiCreateSolution::uninit() { task_manager::unregisterFactory(HTCPiCreateSolutionTask::fullName()); }
