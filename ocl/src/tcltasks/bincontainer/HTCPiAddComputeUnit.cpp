// korvane::create_compute_unit: add kernel instances to a opencl binary.

#include "HTCPiBinContainerInit.h"

#include "HTCCommandFamily.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiAddComputeUnitTag1 {};
struct HTCPiAddComputeUnitTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiAddComputeUnitTag1, HTCPiAddComputeUnitTag2>;

class HTCPiAddComputeUnitTask : public HTCITaskHelper<HTCPiAddComputeUnitTask, null_tag> {
public:
  static const char *fullName() { return "korvane::create_compute_unit"; }
  std::string short_name(const std::string &) const override { return "create_compute_unit"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override { throw HTCErrors::not_implemented(); }
};

class HTCPiAddComputeUnitFactory : public HTCIFactoryHelper<HTCPiAddComputeUnitTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiAddComputeUnitTask>("Add kernel instances to a opencl binary", "list of kernel instance objects");
  table.add_options();
  table.add_option("opencl_binary", (new Value<HPIClBinary *>())->default_value(nullptr, ""),
                   HTCTclTaskOptions::OptionDescription("opencl binary object", 0));
  table.add_option("kernel", (new Value<HPIKernel *>())->default_value(nullptr, ""),
                   HTCTclTaskOptions::OptionDescription("Kernel object", 0));
  table.add_option("name", (new Value<std::string>()),
                   HTCTclTaskOptions::OptionDescription("Kernel instance name", 0));
}

} // namespace

void HTCPiBinContainerInit::HTCPiAddComputeUnit::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiAddComputeUnitFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiAddComputeUnitTask::fullName()))
    buildOptionTable();
}

void HTCPiBinContainerInit::HTCPiAddComputeUnit::uninit() { task_manager::unregisterFactory(HTCPiAddComputeUnitTask::fullName()); }
