// korvane::build_system: build system for tarsic or pcie.

#include "HTCPiRunsInit.h"

#include "HTCCommandFamily.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiBuildSystemTag1 {};
struct HTCPiBuildSystemTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiBuildSystemTag1, HTCPiBuildSystemTag2>;

class HTCPiBuildSystemTask : public HTCITaskHelper<HTCPiBuildSystemTask, null_tag> {
public:
  static const char *fullName() { return "korvane::build_system"; }
  std::string short_name(const std::string &) const override { return "build_system"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override { throw HTCErrors::not_implemented(); }
};

class HTCPiBuildSystemFactory : public HTCIFactoryHelper<HTCPiBuildSystemTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiBuildSystemTask>("Build system for tarsic or pcie", "");
  table.add_options();
  table.add_option("opencl_binary", (new Value<HPIClBinary *>())->default_value(nullptr, ""),
                   HTCTclTaskOptions::OptionDescription("OpenCL Binary object", 0));
}

} // namespace

void HTCPiRunsInit::HTCPiBuildSystem::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiBuildSystemFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiBuildSystemTask::fullName()))
    buildOptionTable();
}

void HTCPiRunsInit::HTCPiBuildSystem::uninit() { task_manager::unregisterFactory(HTCPiBuildSystemTask::fullName()); }
