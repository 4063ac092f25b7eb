// korvane::debug::reset_run: reset the run.

#include "HTCPiDebugInit.h"

#include "HTCCommandFamily.h"

#include "ComMsgMgr.h"
#include "HPIExpRun.h"
#include "HPIProjRunMgr.h"
#include "HPIProjUtils.h"
#include "HPIProject.h"
#include "HPIRunFolders.h"
#include "HSTFwdSTLIter.h"
#include "HSTVector.h"
#include "HUTFile.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace brx::tcltasks;

// Implements a Tcl command that resets one run and can then empty or delete its directory on disk.
// The option table declares what the command accepts, and execute reads those values, resolves the
// directory, resets the run and only then removes files. The directory has to be resolved first,
// because the check on it can still stop the command while nothing has changed. init registers the
// factory and uninit removes it again under the same full name.
struct HTCPiResetRunTag1 {};
struct HTCPiResetRunTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiResetRunTag1, HTCPiResetRunTag2>;
using MessageIter = HSTFwdSTLIter<std::vector<std::string>::const_iterator>;

class HTCPiResetRunTask : public HTCITaskHelper<HTCPiResetRunTask, null_tag> {
public:
  static const char *fullName() { return "korvane::debug::reset_run"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *interp) override;
};

// "1. first\n2. second\n"
std::string numbered(const std::vector<std::string> &messages) {
  // Numbering starts at 1 and each message ends in a newline, so an empty list gives an empty
  // string.
  std::string text;
  std::unique_ptr<MessageIter> it(new MessageIter(messages.begin(), messages.end()));
  for (std::size_t n = 1; it->more(); ++n)
    text += std::to_string(n) + ". " + it->next() + "\n";
  return text;
}

int HTCPiResetRunTask::execute(Tcl_Interp *) {
  HPIExpRun *run = get_value<HPIExpRun *>(*this, "run");
  const bool removeRunDir = get_value<bool>(*this, "remove_run_dir");
  const bool cleanAll = get_value<bool>(*this, "clean_all");
  if (!run)
    throw HTCErrors::invalid_option_value("-run");

  HPIProject *project = HPIProjUtils::getCurrentProjectOrError();
  HPIProjRunMgr *runMgr = project->getRunMgr();
  std::string runDir;
  static_cast<const HAXPExpRunBase *>(run)->getRunDir(runDir);
  // The folder comes from the solution file, which a person may have
  // edited: a removal outside the solution's own run folders fails here,
  // before the reset changes anything.
  if (cleanAll || removeRunDir)
    runDir = HPIRunFolders::getRemovableRunDir(*project, runDir);

  HSTVector<std::string> messages;
  // A false result without messages is thrown as the command's error, which also skips the
  // removals below. With messages, they go out as one numbered warning and execution continues.
  if (!runMgr->resetRun(run, std::string(), messages, true, true)) {
    if (messages.empty())
      throw HTCErrors::command_failed("Could not reset run: " + static_cast<const HAXPExpRunBase *>(run)->getName());
    ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Warning, "@60-1025@%s", {numbered(messages)});
  }

  // Only the entries inside the directory are removed here; the directory itself stays unless
  // remove_run_dir is set too.
  if (cleanAll && HUTFile(runDir).exists()) {
    std::unique_ptr<HSTFwdIter<std::string>> entries(HUTFile(runDir).createFileIter());
    while (entries->more())
      HUTFile(entries->next()).rmRecursive();
  }
  if (removeRunDir)
    HUTFile(runDir).rmRecursive();
  return TCL_OK;
}

class HTCPiResetRunFactory : public HTCIFactoryHelper<HTCPiResetRunTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiResetRunTask>("Reset the run", "");
  table.add_options();
  table.add_option("run", (new Value<HPIExpRun *>()), HTCTclTaskOptions::OptionDescription("Run to modify", 0));
  // Both flags are false when omitted and true when given without a value.
  table.add_option(
      "clean_all", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true")->marked(),
      HTCTclTaskOptions::OptionDescription("Remove all files and directories under run directory from the disk", 0));
  table.add_option("remove_run_dir",
                   (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true")->marked(),
                   HTCTclTaskOptions::OptionDescription("Delete the run directory from disk", 0));
  HTCPositional<HTCPiResetRunTask>().add("run", 1);
}

} // namespace

void HTCPiDebugInit::HTCPiResetRun::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiResetRunFactory>(interp);
  // The option table is built only while no description is loaded for this name, so a repeated
  // init does not add the options twice.
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiResetRunTask::fullName()))
    buildOptionTable();
}

void HTCPiDebugInit::HTCPiResetRun::uninit() { task_manager::unregisterFactory(HTCPiResetRunTask::fullName()); }
