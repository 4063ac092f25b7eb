// korvane::get_files: get a list of source files.

#include "HTCPiFileMgmtInit.h"

#include "HTCCommandFamily.h"
#include <vector>

namespace {

using namespace brx::tcltasks;

struct HTCPiGetFilesTag1 {};
struct HTCPiGetFilesTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiGetFilesTag1, HTCPiGetFilesTag2>;
template <class T> using List = tcl_value_semantic<T, tcltypes::tclcoll, HTCPiGetFilesTag1, HTCPiGetFilesTag2>;

std::vector<std::string> starPattern() { return {"*"}; }

class HTCPiGetFilesTask : public HTCITaskHelper<HTCPiGetFilesTask, null_tag> {
public:
  static const char *fullName() { return "korvane::get_files"; }
  std::string short_name(const std::string &) const override { return "get_files"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override { throw HTCErrors::not_implemented(); }
};

class HTCPiGetFilesFactory : public HTCIFactoryHelper<HTCPiGetFilesTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiGetFilesTask>("Get a list of source files", "list of file objects");
  table.add_options();
  table.add_option("regexp", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"),
                   HTCTclTaskOptions::OptionDescription("Patterns are full regular expressions", 0));
  table.add_option("nocase", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"),
                   HTCTclTaskOptions::OptionDescription("Perform case-insensitive matching (valid only when -regexp specified)", 0));
  table.add_option("filter", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Filter list with expression", 0));
  table.add_option("norecurse", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true")->marked(),
                   HTCTclTaskOptions::OptionDescription("Do not dive into sub-design files. If a sub-design file is specified, do not dive into nested sub-design files.", 0));
  table.add_option("all", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"),
                   HTCTclTaskOptions::OptionDescription("Include all internal files.", 0));
  table.add_option("host", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"),
                   HTCTclTaskOptions::OptionDescription("Get the host files only.", 0));
  table.add_option("of_object", (new Value<HPIKernel *>())->default_value(nullptr, ""),
                   HTCTclTaskOptions::OptionDescription("Kernel that is associated with the files", 0));
  table.add_option("patterns", (new List<std::vector<std::string>>())->default_value(std::vector<std::string>{"*"}, "*")->default_provider(&starPattern),
                   HTCTclTaskOptions::OptionDescription("Match file names against patterns", 0));
  HTCPositional<HTCPiGetFilesTask>().add("patterns", 1);
}

} // namespace

void HTCPiFileMgmtInit::HTCPiGetFiles::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiGetFilesFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiGetFilesTask::fullName()))
    buildOptionTable();
}

void HTCPiFileMgmtInit::HTCPiGetFiles::uninit() { task_manager::unregisterFactory(HTCPiGetFilesTask::fullName()); }
