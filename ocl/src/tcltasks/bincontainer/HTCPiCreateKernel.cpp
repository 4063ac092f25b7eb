// korvane::create_kernel: create a kernel.

#include "HTCPiBinContainerInit.h"

#include "HTCCommandFamily.h"

#include "HPIProjUtils.h"
#include "HPIProjectMgr.h"
#include "HPITaskUtils.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiCreateKernelTag1 {};
struct HTCPiCreateKernelTag2 {};
// The unnamed namespace keeps this alias and buildOptionTable local, so the other command files
// can use the same names with their own tags.
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiCreateKernelTag1, HTCPiCreateKernelTag2>;

class HTCPiCreateKernelTask : public HTCITaskHelper<HTCPiCreateKernelTask, null_tag> {
public:
  static const char *fullName() { return "korvane::create_kernel"; }
  std::string short_name(const std::string &) const override { return "create_kernel"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *interp) override;
};

int HTCPiCreateKernelTask::execute(Tcl_Interp *interp) {
  const std::string type = get_value<std::string>(*this, "type");
  // The type is checked before the id is read or a kernel is made, so a text that maps to
  // KT_Unknown ends the command with the project unchanged.
  const HPIKernel::KType kernelType = HPIKernel::getTypeFromString(type);
  if (kernelType == HPIKernel::KT_Unknown)
    throw HTCErrors::command_failed("Invalid option value specified '" + type +
                                    "' for -type. The valid kernel types are 'c', 'clc' and 'ip'.\n");
  const std::string id = get_value<std::string>(*this, "id");
  // Unlike the creation of binaries and compute units, this call has no error text to fill, so a
  // null return can only be reported with a fixed message.
  HPIKernel *kernel = HPITaskUtils::createKernel(id, kernelType);
  if (!kernel)
    throw HTCErrors::command_failed("Unknown error creating kernel.\n");
  // Saved after the kernel exists and before the result is set: if the save throws, no kernel
  // object is returned to the script.
  HPIProjectMgr::getGlobalMgr()->saveProject(HPIProjUtils::getCurrentProjectOrError());
  if (Tcl_Obj *obj = detail::n2t<HPIKernel *, HTCPiCreateKernelTag1, HTCPiCreateKernelTag2>(kernel))
    Tcl_SetObjResult(interp, obj);
  return TCL_OK;
}

class HTCPiCreateKernelFactory : public HTCIFactoryHelper<HTCPiCreateKernelTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiCreateKernelTask>("Create a kernel", "kernel object");
  table.add_options();
  // A call without -type arrives in execute as "c", one of the three types its error message
  // lists, so leaving the option out passes the type check.
  table.add_option("type", (new Value<std::string>())->default_value("c", "c"),
                   HTCTclTaskOptions::OptionDescription("C source type, c|clc|ip", 0));
  table.add_option("id", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Kernel id", 0));
  // The id may be given bare: "create_kernel k1 -type ip" yields id "k1" and type "ip".
  HTCPositional<HTCPiCreateKernelTask>().add("id", 1);
}

} // namespace

void HTCPiBinContainerInit::HTCPiCreateKernel::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiCreateKernelFactory>(interp);
  // Guards against adding the options again when init runs while the description is still loaded.
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiCreateKernelTask::fullName()))
    buildOptionTable();
}

void HTCPiBinContainerInit::HTCPiCreateKernel::uninit() {
  task_manager::unregisterFactory(HTCPiCreateKernelTask::fullName());
}
