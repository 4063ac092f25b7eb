// korvane::debug::get_dsas: get a list of platforms.

#include "HTCPiDebugInit.h"

#include "HTCCommandFamily.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiGetDSAsTag1 {};
struct HTCPiGetDSAsTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiGetDSAsTag1, HTCPiGetDSAsTag2>;

class HTCPiGetDSAsTask : public HTCITaskHelper<HTCPiGetDSAsTask, null_tag> {
public:
  static const char *fullName() { return "korvane::debug::get_dsas"; }
  std::string short_name(const std::string &) const override { return "debug::get_dsas"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override { throw HTCErrors::not_implemented(); }
};

class HTCPiGetDSAsFactory : public HTCIFactoryHelper<HTCPiGetDSAsTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiGetDSAsTask>("Get a list of platforms", "list of platform objects");
  table.add_options();
  table.add_option("dump", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true")->marked(),
                   HTCTclTaskOptions::OptionDescription("Dumps the Device information", 0));
  table.add_option("vendor", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Device vendor (cannot be used with -vbnv)", 0));
  table.add_option("board", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Device board (cannot be used with -vbnv)", 0));
  table.add_option("name", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Device name (cannot be used with -vbnv)", 0));
  table.add_option("version", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Device version (cannot be used with -vbnv)", 0));
  table.add_option("vbnv", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Device VBNV (cannot be used with -vendor, -board, -name, or -version)", 0));
  HTCPositional<HTCPiGetDSAsTask>().add("vbnv", 0);
}

} // namespace

void HTCPiDebugInit::HTCPiGetDSAs::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiGetDSAsFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiGetDSAsTask::fullName()))
    buildOptionTable();
}

void HTCPiDebugInit::HTCPiGetDSAs::uninit() { task_manager::unregisterFactory(HTCPiGetDSAsTask::fullName()); }
