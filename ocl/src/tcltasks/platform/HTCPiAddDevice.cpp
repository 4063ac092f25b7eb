// korvane::add_device: add a device.

#include "HTCPiPlatformInit.h"

#include "HTCCommandFamily.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiAddDeviceTag1 {};
struct HTCPiAddDeviceTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiAddDeviceTag1, HTCPiAddDeviceTag2>;

class HTCPiAddDeviceTask : public HTCITaskHelper<HTCPiAddDeviceTask, null_tag> {
public:
  static const char *fullName() { return "korvane::add_device"; }
  std::string short_name(const std::string &) const override { return "add_device"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override { throw HTCErrors::not_implemented(); }
};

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
  table.add_option("vbnv", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Device VBNV (cannot be used with -vendor, -board, -name, or -version)", 0));
  HTCPositional<HTCPiAddDeviceTask>().add("vbnv", 1);
}

} // namespace

void HTCPiPlatformInit::HTCPiAddDevice::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiAddDeviceFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiAddDeviceTask::fullName()))
    buildOptionTable();
}

void HTCPiPlatformInit::HTCPiAddDevice::uninit() { task_manager::unregisterFactory(HTCPiAddDeviceTask::fullName()); }
