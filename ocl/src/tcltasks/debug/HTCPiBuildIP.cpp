// korvane::debug::build_ip: build the kernels in the opencl binary.

#include "HTCPiDebugInit.h"

#include "HTCCommandFamily.h"

#include "HPICTypes.h"
#include "HPIKernelCompileMain.h"

namespace {

using namespace brx::tcltasks;

// The two empty tags are template arguments and nothing more. They live in the unnamed namespace,
// so this command's Value types stay distinct from those another command makes for the same T.
struct HTCPiBuildIPTag1 {};
struct HTCPiBuildIPTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiBuildIPTag1, HTCPiBuildIPTag2>;

class HTCPiBuildIPTask : public HTCITaskHelper<HTCPiBuildIPTask, null_tag> {
public:
  static const char *fullName() { return "korvane::debug::build_ip"; }
  std::string short_name(const std::string &) const override { return "debug::build_ip"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *interp) override;
};

// Only the binary decides what is built; -kernel and -export are read so
// their values are checked, and change nothing.
int HTCPiBuildIPTask::execute(Tcl_Interp *) {
  // A missing option and a name that matches nothing both arrive as null, which is why the message
  // below asks specified_option to tell the two cases apart.
  HPIClBinary *binary = get_value<HPIClBinary *>(*this, "opencl_binary");
  get_value<HPIKernel *>(*this, "kernel");
  get_value<bool>(*this, "export");
  if (!binary)
    throw HTCErrors::invalid_option_value(
        specified_option("opencl_binary") ? "The '-opencl_binary' value names no OpenCL binary of the current solution."
                                          : "The '-opencl_binary' must be specified.");
  // The driver is handed the binary here, so the null test has to stay ahead of this line. The
  // flow is fixed to CPU emulation; no option changes it.
  HPIKernelCompileMain driver(HPICTypes::CFT_CpuEmulation, binary);
  // The driver's reason names the binary and the step that failed.
  if (!driver.compile())
    throw HTCErrors::command_failed(driver.getFailureReason().empty()
                                        ? "The kernels of OpenCL binary '" + binary->getName() + "' were not built."
                                        : driver.getFailureReason());
  return TCL_OK;
}

class HTCPiBuildIPFactory : public HTCIFactoryHelper<HTCPiBuildIPTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiBuildIPTask>("Build the kernels in the opencl binary", "");
  table.add_options();
  table.add_option("opencl_binary", (new Value<HPIClBinary *>())->default_value(nullptr, ""),
                   HTCTclTaskOptions::OptionDescription("OpenCL Binary object", 0));
  table.add_option("kernel", (new Value<HPIKernel *>())->default_value(nullptr, ""),
                   HTCTclTaskOptions::OptionDescription("Kernel object", 0));
  // Leaving -export out gives false; writing it without a value gives the implicit true.
  table.add_option("export", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"),
                   HTCTclTaskOptions::OptionDescription("Export", 0));
}

} // namespace

void HTCPiDebugInit::HTCPiBuildIP::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiBuildIPFactory>(interp);
  // The factory is registered on each call, but the option table is built only while no
  // description is loaded under the command's full name, so a repeated init does not add the
  // options twice.
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiBuildIPTask::fullName()))
    buildOptionTable();
}

void HTCPiDebugInit::HTCPiBuildIP::uninit() { task_manager::unregisterFactory(HTCPiBuildIPTask::fullName()); }
