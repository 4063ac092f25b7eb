// korvane::report_estimate: get an estimate of the build resources.

#include "HTCPiRunsInit.h"

#include "HTCCommandFamily.h"
#include "ComMsgMgr.h"
#include "HPIPathMgr.h"
#include "HPITaskUtils.h"
#include "HTCTclResult.h"

namespace {

using namespace brx::tcltasks;

// Tags without content; they only set this command's Value type apart.
struct HTCPiReportEstimateTag1 {};
struct HTCPiReportEstimateTag2 {};
template <class T>
using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiReportEstimateTag1, HTCPiReportEstimateTag2>;

// Goes only into the default shown for the file option, not into the default value itself.
const char *const kReportExtension = ".qtxt";

class HTCPiReportEstimateTask : public HTCITaskHelper<HTCPiReportEstimateTask, null_tag> {
public:
  // Shared by the loaded check and the unregistering.
  static const char *fullName() { return "korvane::report_estimate"; }
  std::string short_name(const std::string &) const override { return "report_estimate"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *interp) override;
};

// Leaves the report's making to HPITaskUtils::reportEstimate and decides only where the text goes.
// A false result turns the error text into a command failure before any message is sent.
int HTCPiReportEstimateTask::execute(Tcl_Interp *interp) {
  const bool returnString = get_value<bool>(*this, "return_string");
  const bool regenerate = get_value<bool>(*this, "regenerate");
  const std::string file = get_value<std::string>(*this, "file");
  const bool quiet = get_value<bool>(*this, "quiet");
  std::string report;
  std::string error;
  // The file option always has a value because of its default, so specified_option is passed along
  // to tell a chosen file from the default one.
  if (!HPITaskUtils::reportEstimate(file, specified_option("file"), regenerate, quiet, report, error, ""))
    throw HTCErrors::command_failed(error);
  // Quiet mode is lifted for this one message and put back right after, so the message is sent
  // outside quiet mode even for a quiet command.
  ComMsgMgr::resetTclQuiet();
  ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Info, "@60-245@", {});
  if (quiet)
    ComMsgMgr::setTclQuiet();
  // return_string wins over quiet: the text becomes the Tcl result in either case. Without it the
  // text is sent as a message, unless quiet is set, and then it is not output here at all.
  if (returnString)
    HTCTclUtils::setResult(interp, report);
  else if (!quiet)
    ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Status, "%s", {report});
  return TCL_OK;
}

class HTCPiReportEstimateFactory : public HTCIFactoryHelper<HTCPiReportEstimateTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiReportEstimateTask>("Get an estimate of the build resources",
                                                                            "report of estimated build resources");
  table.add_options();
  // Asked for once, while the table is built, so later runs keep this name. If it were "est", the
  // value would be "est" and the text shown "<rpt_dir>/est.qtxt".
  const std::string defaultName = HPIPathMgr::getReportEstimateDefaultName();
  // The implicit value lets the bare option mean true, while leaving it out gives false.
  table.add_option("regenerate", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"),
                   HTCTclTaskOptions::OptionDescription("Regenerate data used for this report", 0));
  table.add_option(
      "file",
      (new Value<std::string>())->default_value(defaultName, "<rpt_dir>/" + defaultName + kReportExtension)->marked(),
      HTCTclTaskOptions::OptionDescription("Specify report file", 0));
  table.add_option("return_string", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"),
                   HTCTclTaskOptions::OptionDescription("Returns a string", 0));
}

} // namespace

// Since the table is skipped when a description is loaded, the default file name is not worked out
// again by a repeated init.
void HTCPiRunsInit::HTCPiReportEstimate::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiReportEstimateFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiReportEstimateTask::fullName()))
    buildOptionTable();
}

void HTCPiRunsInit::HTCPiReportEstimate::uninit() {
  task_manager::unregisterFactory(HTCPiReportEstimateTask::fullName());
}
