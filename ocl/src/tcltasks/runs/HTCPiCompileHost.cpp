// korvane::compile_host: compile host files.

#include "HTCPiRunsInit.h"

#include "HTCCommandFamily.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiCompileHostTag1 {};
struct HTCPiCompileHostTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiCompileHostTag1, HTCPiCompileHostTag2>;

class HTCPiCompileHostTask : public HTCITaskHelper<HTCPiCompileHostTask, null_tag> {
public:
  static const char *fullName() { return "korvane::compile_host"; }
  std::string short_name(const std::string &) const override { return "compile_host"; }
  const char *owner() const override { return "korvane-tools"; }
  bool flag9() const override { return true; }
  int execute(Tcl_Interp *) override { throw HTCErrors::not_implemented(); }
};

class HTCPiCompileHostFactory : public HTCIFactoryHelper<HTCPiCompileHostTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiCompileHostTask>("Compile host files", "");
  table.add_options();
  table.add_option("flow", (new Value<std::string>())->default_value("", "")->marked(),
                   HTCTclTaskOptions::OptionDescription("Specified the flow. Accepts: 'cpu' and 'hardware'.", 0));
  table.add_option("mode", (new Value<std::string>())->default_value("emulation", "emulation"),
                   HTCTclTaskOptions::OptionDescription("Host compilation mode, valid values are emulation|system", 0));
}

} // namespace

void HTCPiRunsInit::HTCPiCompileHost::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiCompileHostFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiCompileHostTask::fullName()))
    buildOptionTable();
}

void HTCPiRunsInit::HTCPiCompileHost::uninit() { task_manager::unregisterFactory(HTCPiCompileHostTask::fullName()); }
