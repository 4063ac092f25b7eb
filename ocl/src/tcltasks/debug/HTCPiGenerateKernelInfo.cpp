// korvane::debug::generate_kernel_info: generate the description of a kernel.

#include "HTCPiDebugInit.h"

#include "HTCCommandFamily.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiGenerateKernelInfoTag1 {};
struct HTCPiGenerateKernelInfoTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiGenerateKernelInfoTag1, HTCPiGenerateKernelInfoTag2>;

class HTCPiGenerateKernelInfoTask : public HTCITaskHelper<HTCPiGenerateKernelInfoTask, null_tag> {
public:
  static const char *fullName() { return "korvane::debug::generate_kernel_info"; }
  std::string short_name(const std::string &) const override { return "debug::generate_kernel_info"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override { throw HTCErrors::not_implemented(); }
};

class HTCPiGenerateKernelInfoFactory : public HTCIFactoryHelper<HTCPiGenerateKernelInfoTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiGenerateKernelInfoTask>("Generate the description of a kernel", "");
  table.add_options();
  table.add_option("opencl_binary", (new Value<HPIClBinary *>())->default_value(nullptr, ""),
                   HTCTclTaskOptions::OptionDescription("OpenCL Binary object", 0));
  table.add_option("kernel", (new Value<HPIKernel *>())->default_value(nullptr, ""),
                   HTCTclTaskOptions::OptionDescription("Kernel object", 0));
}

} // namespace

void HTCPiDebugInit::HTCPiGenerateKernelInfo::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiGenerateKernelInfoFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiGenerateKernelInfoTask::fullName()))
    buildOptionTable();
}

void HTCPiDebugInit::HTCPiGenerateKernelInfo::uninit() { task_manager::unregisterFactory(HTCPiGenerateKernelInfoTask::fullName()); }
