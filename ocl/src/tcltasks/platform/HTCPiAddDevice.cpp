// korvane::add_device: add a device.

#include "HTCPiPlatformInit.h"

#include "HTCCommandFamily.h"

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
  const std::string vbnv = get_value<std::string>(*this, "vbnv");
  const std::string vendor = get_value<std::string>(*this, "vendor");
  const std::string board = get_value<std::string>(*this, "board");
  const std::string name = get_value<std::string>(*this, "name");
  const std::string version = get_value<std::string>(*this, "version");
  // Whether an option was given is asked separately from its value, because an omitted option
  // reads as an empty string through its default.
  const bool byVbnv = specified_option("vbnv");
  // The first clash in this order is the one reported: -vbnv with both -board and -version names
  // -board.
  for (const char *part : {"vendor", "board", "name", "version"})
    if (byVbnv && specified_option(part))
      throw HTCErrors::command_failed(std::string("The add_devices command can only be used with '-vbnv' or '-") +
                                      part + "', but not both.");
  // -version is left out on purpose of this test: given alone it leaves both flags false and is
  // refused below.
  const bool byParts = specified_option("vendor") || specified_option("board") || specified_option("name");
  // Both flags true cannot get here, as the loop above has thrown, so equality means that neither
  // form was used.
  if (byParts == byVbnv)
    throw HTCErrors::command_failed(
        "The add_devices command must be used exclusively with '-vbnv' or exclusively with some "
        "combination of '-vendor', '-board', and '-name'.");
  if (HPIProjUtils::getCurrentHwPlatform())
    throw HTCErrors::command_failed(
        "A device has already been added. Currently, only one device is supported per solution.");
  // Omitted parts stay as empty fields: -vendor a -name b gives "a::b:".
  const std::string choice = !vbnv.empty() ? vbnv : vendor + ":" + board + ":" + name + ":" + version;
  // The device reaches a solution through its dsas property; this command
  // only checks the choice.
  throw HTCErrors::command_failed("Failed to add device '" + choice + "'");
}

class HTCPiAddDeviceFactory : public HTCIFactoryHelper<HTCPiAddDeviceTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiAddDeviceTask>("Add a device", "devices added");
  table.add_options();
  table.add_option("vendor", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Device vendor (cannot be used with -vbnv)", 0));
  table.add_option("board", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Device board (cannot be used with -vbnv)", 0));
  table.add_option("name", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Device name (cannot be used with -vbnv)", 0));
  table.add_option("version", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Device version (cannot be used with -vbnv)", 0));
  table.add_option(
      "vbnv", (new Value<std::string>())->default_value("", ""),
      HTCTclTaskOptions::OptionDescription("Device VBNV (cannot be used with -vendor, -board, -name, or -version)", 0));
  // One bare argument is taken as the value of -vbnv.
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
