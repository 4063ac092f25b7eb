// korvane::create_opencl_binary: create a opencl binary.

#include "HTCPiBinContainerInit.h"

#include "HTCCommandFamily.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiCreateClBinaryTag1 {};
struct HTCPiCreateClBinaryTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiCreateClBinaryTag1, HTCPiCreateClBinaryTag2>;

class HTCPiCreateClBinaryTask : public HTCITaskHelper<HTCPiCreateClBinaryTask, null_tag> {
public:
  static const char *fullName() { return "korvane::create_opencl_binary"; }
  std::string short_name(const std::string &) const override { return "create_opencl_binary"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override { throw HTCErrors::not_implemented(); }
};

class HTCPiCreateClBinaryFactory : public HTCIFactoryHelper<HTCPiCreateClBinaryTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiCreateClBinaryTask>("Create a opencl binary", "opencl binary object");
  table.add_options();
  table.add_option("name", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Project name", 0));
  table.add_option("device", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("The device which the opencl binary is targeted to", 0));
  HTCPositional<HTCPiCreateClBinaryTask>().add("name", 1);
}

} // namespace

void HTCPiBinContainerInit::HTCPiCreateClBinary::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiCreateClBinaryFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiCreateClBinaryTask::fullName()))
    buildOptionTable();
}

void HTCPiBinContainerInit::HTCPiCreateClBinary::uninit() { task_manager::unregisterFactory(HTCPiCreateClBinaryTask::fullName()); }
