// korvane::help: get help for tool commands.

#include "HTCPiHelpInit.h"

#include "HTCCommandFamily.h"

#include "ComMsgMgr.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiHelpTag1 {};

class HTCPiHelpTask : public HTCITaskHelper<HTCPiHelpTask, null_tag> {
public:
  static const char *fullName() { return "korvane::help"; }
  std::string short_name(const std::string &) const override { return "help"; }
  // Each command's own help comes from its option table (-help); this only
  // points the user there.
  int execute(Tcl_Interp *) override {
    ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Info, "@60-248@", {});
    return TCL_OK;
  }
};

class HTCPiHelpFactory : public HTCIFactoryHelper<HTCPiHelpTask> {};

void buildOptionTable() {
  options_description &table =
      HTCBeginOptionTable<HTCPiHelpTask>("Get help for tool commands", "help for tool commands");
  (void)table;
}

} // namespace

void HTCPiHelpInit::HTCPiHelp::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiHelpFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiHelpTask::fullName()))
    buildOptionTable();
}

void HTCPiHelpInit::HTCPiHelp::uninit() { task_manager::unregisterFactory(HTCPiHelpTask::fullName()); }
