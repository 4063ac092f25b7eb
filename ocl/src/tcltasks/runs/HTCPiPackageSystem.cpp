// korvane::package_system: package files required for device configuration.

#include "HTCPiRunsInit.h"

#include "HTCCommandFamily.h"

namespace {

using namespace brx::tcltasks;

// Empty tag types that give this command a Value type of its own.
struct HTCPiPackageSystemTag1 {};
struct HTCPiPackageSystemTag2 {};
template <class T>
using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiPackageSystemTag1, HTCPiPackageSystemTag2>;

class HTCPiPackageSystemTask : public HTCITaskHelper<HTCPiPackageSystemTask, null_tag> {
public:
  // Names the command for the loaded check in init and for uninit.
  static const char *fullName() { return "korvane::package_system"; }
  std::string short_name(const std::string &) const override { return "package_system"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override;
};

// The option is looked up only if the user gave it, so leaving it out does not reach get_value at
// all. Both paths return TCL_OK.
int HTCPiPackageSystemTask::execute(Tcl_Interp *) {
  // Packaging does no work yet; the binary is only read.
  if (specified_option("opencl_binary"))
    (void)get_value<HPIClBinary *>(*this, "opencl_binary");
  return TCL_OK;
}

class HTCPiPackageSystemFactory : public HTCIFactoryHelper<HTCPiPackageSystemTask> {};

// Alone among the runs commands here, this one also registers its option as a positional argument.
void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiPackageSystemTask>(
      "Package files required for device configuration", "packaged configuration");
  table.add_options();
  table.add_option("opencl_binary", (new Value<HPIClBinary *>())->default_value(nullptr, ""),
                   HTCTclTaskOptions::OptionDescription("ClBinary to be packaged", 0));
  // The name must match the option added above, because the positional argument is stored under
  // it. The count of 1 allows a single such argument.
  HTCPositional<HTCPiPackageSystemTask>().add("opencl_binary", 1);
}

} // namespace

// An already loaded description is kept, so neither the option nor its positional entry is added
// twice.
void HTCPiRunsInit::HTCPiPackageSystem::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiPackageSystemFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiPackageSystemTask::fullName()))
    buildOptionTable();
}

void HTCPiRunsInit::HTCPiPackageSystem::uninit() {
  task_manager::unregisterFactory(HTCPiPackageSystemTask::fullName());
}
