// korvane::compile_emulation: compile emulation.

#include "HTCPiRunsInit.h"

#include "HTCCommandFamily.h"
#include "HTCPiRunsHelpers.h"

#include "ComMsgMgr.h"
#include "HPAParamMgr.h"
#include "HPICTypes.h"
#include "HPICompilerUtils.h"
#include "HPIConfigUtil.h"
#include "HPIKernelCompileMain.h"
#include "HPIPathMgr.h"
#include "HPIProjUtils.h"
#include "HPIProject.h"
#include "HPIProjectMgr.h"

#include <memory>
#include <vector>

namespace {

using namespace brx::tcltasks;

// Two empty types that keep this command's Value apart from the Value of every other command.
struct HTCPiCompileEmulationTag1 {};
struct HTCPiCompileEmulationTag2 {};
template <class T>
using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiCompileEmulationTag1, HTCPiCompileEmulationTag2>;

class HTCPiCompileEmulationTask : public HTCITaskHelper<HTCPiCompileEmulationTask, null_tag> {
public:
  // Used for the loaded check as well as for unregistering, so both refer to the same command.
  static const char *fullName() { return "korvane::compile_emulation"; }
  std::string short_name(const std::string &) const override { return "compile_emulation"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override;
};

// Goes through four stages in a fixed order: host executable, emulation configuration, binaries,
// project save. Options are read and the flow is checked before the project is fetched, so a bad
// flow changes nothing.
int HTCPiCompileEmulationTask::execute(Tcl_Interp *) {
  const std::string flow = get_value<std::string>(*this, "flow");
  const unsigned int numDevices = get_value<unsigned int>(*this, "num_devices");
  HPIClBinary *chosen = get_value<HPIClBinary *>(*this, "opencl_binary");
  const HPICTypes::CompilerFlowType kind = HPICTypes::getCompilerFlowType(flow);
  // Only the enumerators with values 0 and 1 pass. The cast lets one comparison cover both ends,
  // since a negative value would turn into a very large unsigned one and be rejected too.
  if (static_cast<unsigned>(kind) > 1)
    throw HTCErrors::command_failed(
        "Invalid value specified for option '-flow'. Valid options are 'cpu' and 'hardware'");
  HPIProject *solution = HPIProjUtils::getCurrentProjectOrError();
  HTCPiRunsHelpers::HostSources sources(solution);
  // Without host sources the whole host stage is skipped, and the command still goes on to the
  // configuration and the binaries.
  if (sources.hasFirst()) {
    ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Info, "@60-238@", {});
    if (!HPAParamMgr::getBool("compiler.enableDremcRuns"))
      HPICompilerUtils::cleanHostExes(solution, kind, "");
    ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::CriticalWarning, "@60-1314@", {});
    HPICompilerUtils::copyHostExe(solution, kind, "");
  }

  // The configuration's name comes from the solution's name, while its directory is asked of the
  // solution itself.
  const std::string configName = HPIPathMgr::getEmConfigName(solution->getName());
  // Old configuration files are cleaned before the new one is generated; done later, the cleaning
  // could hit the fresh file. With compiler.enableDremcRuns on, the cleaning is left out, as it is
  // for the host executables above.
  if (!HPAParamMgr::getBool("compiler.enableDremcRuns"))
    HPICompilerUtils::cleanEmConfigFiles(solution, kind);
  const std::string configDir = solution->getEmConfigDir();
  {
    // The inner block destroys the configuration object before the binaries are handled.
    std::unique_ptr<HPIConfigUtil> config(new HPIConfigUtil(configDir, configName));
    // Enters the current platform with the requested device count, so num_devices 2 passes 2 here.
    config->addToPlatformsNew(HPIProjUtils::getCurrentHwPlatformOrError(), numDevices);
    // The file is copied only when generateConfigFile reports true. A false result is not an
    // error: the command carries on with the binaries.
    if (config->generateConfigFile(kind))
      HPICompilerUtils::copyEmConfigFile(solution, kind);
  }

  const HSTVector<HPIClBinary *> binaries = HTCPiRunsHelpers::binaryList(solution, chosen);
  ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Info, "@60-346@%s", {flow});
  HPIKernelCompileMain driver(kind, std::vector<HPIClBinary *>(binaries.begin(), binaries.end()));
  // Read as the tool reads it after the driver; nothing here depends on it.
  (void)HPAParamMgr::getBool("compiler.enableDremc");
  // Required by the signature of copyBinaries; its content is not read here. The copying follows
  // the driver, so it works on what the driver has left behind.
  std::vector<std::string> copied;
  HPICompilerUtils::copyBinaries(solution, kind, binaries, copied);
  ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Info, "@60-347@%s", {flow});
  HPIProjectMgr::getGlobalMgr()->saveProject(solution);
  return TCL_OK;
}

class HTCPiCompileEmulationFactory : public HTCIFactoryHelper<HTCPiCompileEmulationTask> {};

// Defaults given here reach execute unchanged when an option is omitted: flow "cpu" and a null
// binary, which binaryList takes to mean all binaries.
void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiCompileEmulationTask>("Compile emulation", "");
  table.add_options();
  table.add_option("flow", (new Value<std::string>())->default_value("cpu", "cpu"),
                   HTCTclTaskOptions::OptionDescription("Compilation flow, cpu|hardware", 0));
  table.add_option("num_devices", (new Value<unsigned int>())->default_value(1u, "0x0"),
                   HTCTclTaskOptions::OptionDescription("number of devices", 0));
  table.add_option("opencl_binary", (new Value<HPIClBinary *>())->default_value(nullptr, ""),
                   HTCTclTaskOptions::OptionDescription("OpenCL Binary object", 0));
}

} // namespace

// Registers the factory every time but fills the option table only if the description is not
// loaded yet, which keeps options from being added twice.
void HTCPiRunsInit::HTCPiCompileEmulation::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiCompileEmulationFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiCompileEmulationTask::fullName()))
    buildOptionTable();
}

void HTCPiRunsInit::HTCPiCompileEmulation::uninit() {
  task_manager::unregisterFactory(HTCPiCompileEmulationTask::fullName());
}
