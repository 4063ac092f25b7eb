// korvane::debug::generate_kernel_info: generate the description of a kernel.

#include "HTCPiDebugInit.h"

#include "HTCCommandFamily.h"

#include "HPIKernel.h"
#include "HPIKernelInfoXmlGenerator.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiGenerateKernelInfoTag1 {};
struct HTCPiGenerateKernelInfoTag2 {};
template <class T>
using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiGenerateKernelInfoTag1, HTCPiGenerateKernelInfoTag2>;

class HTCPiGenerateKernelInfoTask : public HTCITaskHelper<HTCPiGenerateKernelInfoTask, null_tag> {
public:
  static const char *fullName() { return "korvane::debug::generate_kernel_info"; }
  std::string short_name(const std::string &) const override { return "debug::generate_kernel_info"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *interp) override;
};

// The checks run in a fixed order: kernel present, kernel type, binary present. With an IP kernel
// and no binary the caller therefore hears about the kernel type first. Each refusal is an
// exception, so reaching the generator means both pointers are non-null.
int HTCPiGenerateKernelInfoTask::execute(Tcl_Interp *) {
  HPIClBinary *binary = get_value<HPIClBinary *>(*this, "opencl_binary");
  HPIKernel *kernel = get_value<HPIKernel *>(*this, "kernel");
  if (!kernel)
    throw HTCErrors::invalid_option_value("The '-kernel' must be specified.");
  // Dereferences the kernel, so it must follow the null test above.
  if (kernel->getKernelType() == HPIKernel::KT_IP)
    throw HTCErrors::command_failed("Can only generate kernel info for C or OpenCL kernels.");
  // A name that matches no binary arrives as no binary: refused here, not
  // handed on.
  if (!binary)
    throw HTCErrors::invalid_option_value(
        specified_option("opencl_binary") ? "The '-opencl_binary' value names no OpenCL binary of the current solution."
                                          : "The '-opencl_binary' must be specified.");
  HPIKernelInfoXmlGenerator generator(binary, kernel);
  // Failure comes back as false with the reason kept in the generator, so the message is composed
  // while the generator is still alive and puts the kernel's name in front of that reason.
  if (!generator.generate())
    throw HTCErrors::command_failed("Cannot generate the kernel info of kernel '" + kernel->getName() +
                                    "': " + generator.getFailureReason());
  // No result text is set; success is the status alone.
  return TCL_OK;
}

class HTCPiGenerateKernelInfoFactory : public HTCIFactoryHelper<HTCPiGenerateKernelInfoTask> {};

void buildOptionTable() {
  options_description &table =
      HTCBeginOptionTable<HTCPiGenerateKernelInfoTask>("Generate the description of a kernel", "");
  table.add_options();
  // Both object options default to null, so leaving one out is not caught here but in execute,
  // which words the error.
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

// Takes away the factory by the same full name under which init looks for the description; the
// option table is not touched here.
void HTCPiDebugInit::HTCPiGenerateKernelInfo::uninit() {
  task_manager::unregisterFactory(HTCPiGenerateKernelInfoTask::fullName());
}
