// korvane::debug::get_filesets: get a list of filesets in the current project.

#include "HTCPiFileMgmtInit.h"

#include "HTCCommandFamily.h"
#include <vector>

namespace {

using namespace brx::tcltasks;

struct HTCPiGetFileSetsTag1 {};
struct HTCPiGetFileSetsTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiGetFileSetsTag1, HTCPiGetFileSetsTag2>;
template <class T> using List = tcl_value_semantic<T, tcltypes::tclcoll, HTCPiGetFileSetsTag1, HTCPiGetFileSetsTag2>;

std::vector<std::string> starPattern() { return {"*"}; }

class HTCPiGetFileSetsTask : public HTCITaskHelper<HTCPiGetFileSetsTask, null_tag> {
public:
  static const char *fullName() { return "korvane::debug::get_filesets"; }
  std::string short_name(const std::string &) const override { return "debug::get_filesets"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override { throw HTCErrors::not_implemented(); }
};

class HTCPiGetFileSetsFactory : public HTCIFactoryHelper<HTCPiGetFileSetsTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiGetFileSetsTask>("Get a list of filesets in the current project", "list of fileset objects");
  table.add_options();
  table.add_option("regexp", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"),
                   HTCTclTaskOptions::OptionDescription("Patterns are full regular expressions", 0));
  table.add_option("nocase", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"),
                   HTCTclTaskOptions::OptionDescription("Perform case-insensitive matching (valid only when -regexp specified)", 0));
  table.add_option("filter", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Filter list with expression", 0));
  table.add_option("patterns", (new List<std::vector<std::string>>())->default_value(std::vector<std::string>{"*"}, "*")->default_provider(&starPattern),
                   HTCTclTaskOptions::OptionDescription("Match fileset names against patterns", 0));
  HTCPositional<HTCPiGetFileSetsTask>().add("patterns", 1);
}

} // namespace

void HTCPiFileMgmtInit::HTCPiGetFileSets::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiGetFileSetsFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiGetFileSetsTask::fullName()))
    buildOptionTable();
}

void HTCPiFileMgmtInit::HTCPiGetFileSets::uninit() { task_manager::unregisterFactory(HTCPiGetFileSetsTask::fullName()); }
