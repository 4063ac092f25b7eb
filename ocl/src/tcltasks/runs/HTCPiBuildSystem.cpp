// korvane::build_system: build system for tarsic or pcie.

#include "HTCPiRunsInit.h"

#include "HTCCommandFamily.h"
#include "HTCPiRunsHelpers.h"

#include "ComMsgMgr.h"
#include "HPAParamMgr.h"
#include "HPICTypes.h"
#include "HPIKernelCompileMain.h"
#include "HPIProjUtils.h"
#include "HPIProjectMgr.h"
#include "HPLPlatform.h"

#include <vector>

namespace {

using namespace brx::tcltasks;

// Empty tags that make this command's Value a different type from the one the other commands build
// from the same template.
struct HTCPiBuildSystemTag1 {};
struct HTCPiBuildSystemTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiBuildSystemTag1, HTCPiBuildSystemTag2>;

class HTCPiBuildSystemTask : public HTCITaskHelper<HTCPiBuildSystemTask, null_tag> {
public:
  // The one key for this command: the check in init and the unregistering in uninit both use it,
  // so a rename belongs here.
  static const char *fullName() { return "korvane::build_system"; }
  std::string short_name(const std::string &) const override { return "build_system"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override;
};

// Works on one binary or on all of the solution's binaries, and saves the project as the last
// step. An exception on the way skips the save.
int HTCPiBuildSystemTask::execute(Tcl_Interp *) {
  HPIClBinary *chosen = get_value<HPIClBinary *>(*this, "opencl_binary");
  HPIProject *solution = HPIProjUtils::getCurrentProjectOrError();
  // Kept alive to the end of execute, but only asked whether a host source exists; the answer
  // decides about the warning and nothing else.
  HTCPiRunsHelpers::HostSources sources(solution);
  if (sources.hasFirst())
    ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::CriticalWarning, "@60-1314@", {});
  // A null choice, the option's default, makes binaryList return every binary of the solution.
  const HSTVector<HPIClBinary *> binaries = HTCPiRunsHelpers::binaryList(solution, chosen);
  ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Info, "@60-120@", {});
  // Constructing the driver is the whole use made of it here; no method is called on it
  // afterwards. It takes a std::vector, hence the copy out of the HSTVector.
  HPIKernelCompileMain driver(HPICTypes::CFT_System, std::vector<HPIClBinary *>(binaries.begin(), binaries.end()));
  // Read as the tool reads it after the driver; nothing here depends on it.
  (void)HPAParamMgr::getBool("compiler.enableDremc");
  ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Info, "@60-264@", {});
  // The platform is needed only for the name in the closing message, so it is looked up after the
  // driver has been constructed.
  HPLPlatform *device = HPIProjUtils::getCurrentHwPlatformOrError();
  ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Info, "@60-654@%s", {device->getVBNV()});
  HPIProjectMgr::getGlobalMgr()->saveProject(solution);
  return TCL_OK;
}

class HTCPiBuildSystemFactory : public HTCIFactoryHelper<HTCPiBuildSystemTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiBuildSystemTask>("Build system for tarsic or pcie", "");
  table.add_options();
  table.add_option("opencl_binary", (new Value<HPIClBinary *>())->default_value(nullptr, ""),
                   HTCTclTaskOptions::OptionDescription("OpenCL Binary object", 0));
}

} // namespace

// The factory is registered on each call, but the option table is built only while no description
// is loaded, so a second init does not add the options again.
void HTCPiRunsInit::HTCPiBuildSystem::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiBuildSystemFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiBuildSystemTask::fullName()))
    buildOptionTable();
}

void HTCPiRunsInit::HTCPiBuildSystem::uninit() { task_manager::unregisterFactory(HTCPiBuildSystemTask::fullName()); }
