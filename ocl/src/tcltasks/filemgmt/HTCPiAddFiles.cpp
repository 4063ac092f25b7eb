// korvane::add_files: add host or kernel source files.

#include "HTCPiFileMgmtInit.h"

#include "HTCCommandFamily.h"
#include <vector>

namespace {

using namespace brx::tcltasks;

struct HTCPiAddFilesTag1 {};
struct HTCPiAddFilesTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiAddFilesTag1, HTCPiAddFilesTag2>;
template <class T> using List = tcl_value_semantic<T, tcltypes::tclcoll, HTCPiAddFilesTag1, HTCPiAddFilesTag2>;

class HTCPiAddFilesTask : public HTCITaskHelper<HTCPiAddFilesTask, null_tag> {
public:
  static const char *fullName() { return "korvane::add_files"; }
  std::string short_name(const std::string &) const override { return "add_files"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override { throw HTCErrors::not_implemented(); }
};

class HTCPiAddFilesFactory : public HTCIFactoryHelper<HTCPiAddFilesTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiAddFilesTask>("Add host or kernel source files", "list of file objects that were added");
  table.add_options();
  table.add_option("files", (new List<std::vector<std::string>>()),
                   HTCTclTaskOptions::OptionDescription("C source file name(s)", 0));
  table.add_option("kernel", (new Value<HPIKernel *>())->default_value(nullptr, ""),
                   HTCTclTaskOptions::OptionDescription("Kernel that the files are added to", 0));
  HTCPositional<HTCPiAddFilesTask>().add("files", -1);
}

} // namespace

void HTCPiFileMgmtInit::HTCPiAddFiles::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiAddFilesFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiAddFilesTask::fullName()))
    buildOptionTable();
}

void HTCPiFileMgmtInit::HTCPiAddFiles::uninit() { task_manager::unregisterFactory(HTCPiAddFilesTask::fullName()); }
