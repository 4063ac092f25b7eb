// korvane::compile_host: compile host files.

#include "HTCPiRunsInit.h"

#include "HTCCommandFamily.h"
#include "HTCPiRunsHelpers.h"

#include "ComMsgMgr.h"
#include "HPICTypes.h"
#include "HPICompilerUtils.h"
#include "HPIEnv.h"
#include "HPIProjUtils.h"
#include "HPIProjectMgr.h"

#include <locale>

namespace {

using namespace brx::tcltasks;

// Empty types used only as template arguments, so that Value is a distinct type for this command.
struct HTCPiCompileHostTag1 {};
struct HTCPiCompileHostTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiCompileHostTag1, HTCPiCompileHostTag2>;

class HTCPiCompileHostTask : public HTCITaskHelper<HTCPiCompileHostTask, null_tag> {
public:
  // Serves as the key in both init and uninit.
  static const char *fullName() { return "korvane::compile_host"; }
  std::string short_name(const std::string &) const override { return "compile_host"; }
  const char *owner() const override { return "korvane-tools"; }
  bool flag9() const override { return true; }
  int execute(Tcl_Interp *) override;
};

// Same length, and each pair of characters equal in upper case in the
// global locale.
bool equalsIgnoringCase(const std::string &a, const std::string &b) {
  // Comparing the sizes first also keeps the loop below from reading past the end of b. "sys" and
  // "system" already differ here, while "System" and "system" go on to the loop and match.
  if (a.size() != b.size())
    return false;
  // A default-constructed locale is a copy of the current global one, taken once for the whole
  // comparison. The two-argument toupper from the locale header takes a plain char, so negative
  // char values need no cast.
  const std::locale locale;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(a[i], locale) != std::toupper(b[i], locale))
      return false;
  return true;
}

// Checks both options before it fetches the project, so a wrong mode or flow fails with nothing
// cleaned or copied.
int HTCPiCompileHostTask::execute(Tcl_Interp *) {
  const std::string mode = get_value<std::string>(*this, "mode");
  if (!equalsIgnoringCase(mode, "emulation") && !equalsIgnoringCase(mode, "system"))
    throw HTCErrors::command_failed(
        "Invalid value specified for option '-mode', the valid values are 'emulation' and 'system'");
  const std::string flow = get_value<std::string>(*this, "flow");
  const HPICTypes::CompilerFlowType kind = HPICTypes::getCompilerFlowType(flow);
  // An unsuitable flow is an error only if the user gave the option. The default is an empty text,
  // which stands for both emulation flows and must get past this check whatever
  // getCompilerFlowType returns for it.
  if (static_cast<unsigned>(kind) > 1 && specified_option("flow"))
    throw HTCErrors::command_failed(
        "Invalid value specified for option '-flow', the valid values are 'cpu' and 'hardware'");
  HPIProject *solution = HPIProjUtils::getCurrentProjectOrError();
  HTCPiRunsHelpers::HostSources sources(solution);
  // Walks the iterator to its end rather than just peeking. A solution without host sources is no
  // failure: the command reports it and returns TCL_OK without cleaning, copying or saving.
  if (!sources.walkAll()) {
    ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Info, "@60-352@", {});
    return TCL_OK;
  }
  ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Info, "@60-238@", {});
  const std::string extra;
  if (HPIEnv::isDebug()) {
    ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Info, "@60-714@%s", {extra});
    ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Info, "@60-713@%s", {flow});
  }
  // The flow alone selects the executables: with "hardware" only that flow is cleaned and copied,
  // using the kind worked out above.
  if (!flow.empty()) {
    HPICompilerUtils::cleanHostExes(solution, kind, extra);
    HPICompilerUtils::copyHostExe(solution, kind, extra);
  } else {
    // No flow was given, so kind is not used and both emulation flows are named outright. Both are
    // cleaned before either is copied, so the second cleaning cannot touch a fresh copy.
    HPICompilerUtils::cleanHostExes(solution, HPICTypes::CFT_CpuEmulation, extra);
    HPICompilerUtils::cleanHostExes(solution, HPICTypes::CFT_HardwareEmulation, extra);
    HPICompilerUtils::copyHostExe(solution, HPICTypes::CFT_CpuEmulation, extra);
    HPICompilerUtils::copyHostExe(solution, HPICTypes::CFT_HardwareEmulation, extra);
  }
  ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Info, "@60-239@", {});
  HPIProjectMgr::getGlobalMgr()->saveProject(solution);
  return TCL_OK;
}

class HTCPiCompileHostFactory : public HTCIFactoryHelper<HTCPiCompileHostTask> {};

// The empty default of flow matters to execute, which reads it as a request for both flows. A
// default of "cpu" would turn the plain command into a single-flow one.
void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiCompileHostTask>("Compile host files", "");
  table.add_options();
  table.add_option("flow", (new Value<std::string>())->default_value("", "")->marked(),
                   HTCTclTaskOptions::OptionDescription("Specified the flow. Accepts: 'cpu' and 'hardware'.", 0));
  table.add_option("mode", (new Value<std::string>())->default_value("emulation", "emulation"),
                   HTCTclTaskOptions::OptionDescription("Host compilation mode, valid values are emulation|system", 0));
}

} // namespace

// Builds the option table only when no description is loaded, so repeated calls register the
// factory without adding the options again.
void HTCPiRunsInit::HTCPiCompileHost::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiCompileHostFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiCompileHostTask::fullName()))
    buildOptionTable();
}

void HTCPiRunsInit::HTCPiCompileHost::uninit() { task_manager::unregisterFactory(HTCPiCompileHostTask::fullName()); }
