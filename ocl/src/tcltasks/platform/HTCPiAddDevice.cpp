// korvane::add_device: add a device.

#include "HTCPiPlatformInit.h"

#include "HTCCommandFamily.h"
#include "HTCDeviceOptions.h"

#include "HPIProjUtils.h"

namespace {

using namespace brx::tcltasks;

// Checks the options of the Tcl command korvane::add_device; every path through execute ends in an
// exception, so the command never returns TCL_OK. The registrar's init installs the factory and
// builds the option table, and execute later reads the options back by the names that table
// declares. The option combination is tested first, and only a valid one leads to the question
// whether a platform is already present. The names are plain strings used in both places, so a
// rename must be made in both.
struct HTCPiAddDeviceTag1 {};
struct HTCPiAddDeviceTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiAddDeviceTag1, HTCPiAddDeviceTag2>;

class HTCPiAddDeviceTask : public HTCITaskHelper<HTCPiAddDeviceTask, null_tag> {
public:
  static const char *fullName() { return "korvane::add_device"; }
  std::string short_name(const std::string &) const override { return "add_device"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override;
};

int HTCPiAddDeviceTask::execute(Tcl_Interp *) {
  const HTCDeviceOptions device = HTCDeviceOptions::read(*this);
  HTCRefuseVbnvWithParts(*this, "add_devices", {"vendor", "board", "name", "version"});
  const bool byParts = specified_option("vendor") || specified_option("board") || specified_option("name");
  if (byParts == specified_option("vbnv"))
    throw HTCErrors::command_failed(
        "The add_devices command must be used exclusively with '-vbnv' or exclusively with some "
        "combination of '-vendor', '-board', and '-name'.");
  if (HPIProjUtils::getCurrentHwPlatform())
    throw HTCErrors::command_failed(
        "A device has already been added. Currently, only one device is supported per solution.");
  // The device reaches a solution through its dsas property; this command
  // only checks the choice.
  throw HTCErrors::command_failed("Failed to add device '" + device.choice() + "'");
}

class HTCPiAddDeviceFactory : public HTCIFactoryHelper<HTCPiAddDeviceTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiAddDeviceTask>("Add a device", "devices added");
  table.add_options();
  HTCAddDeviceOptions<Value>(table);
  HTCPositional<HTCPiAddDeviceTask>().add("vbnv", 1);
}

} // namespace

void HTCPiPlatformInit::HTCPiAddDevice::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiAddDeviceFactory>(interp);
  // The description can outlive uninit, which removes only the factory, so a second init must not
  // build the table again.
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiAddDeviceTask::fullName()))
    buildOptionTable();
}

void HTCPiPlatformInit::HTCPiAddDevice::uninit() { task_manager::unregisterFactory(HTCPiAddDeviceTask::fullName()); }
