// korvane::create_compute_unit: add kernel instances to a opencl binary.

#include "HTCPiBinContainerInit.h"

#include "HTCCommandFamily.h"

#include "HPIClBinary.h"
#include "HPIComputeUnit.h"
#include "HPIProjUtils.h"
#include "HPIProjectMgr.h"
#include "HPITaskUtils.h"

namespace {

using namespace brx::tcltasks;

// These two empty types serve only as template arguments: Value and the n2t call in execute name
// the same pair, so options and result go through conversions with matching tags.
struct HTCPiAddComputeUnitTag1 {};
struct HTCPiAddComputeUnitTag2 {};
template <class T>
using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiAddComputeUnitTag1, HTCPiAddComputeUnitTag2>;

class HTCPiAddComputeUnitTask : public HTCITaskHelper<HTCPiAddComputeUnitTask, null_tag> {
public:
  static const char *fullName() { return "korvane::create_compute_unit"; }
  std::string short_name(const std::string &) const override { return "create_compute_unit"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *interp) override;
};

// Both objects are checked before anything is created, and the binary comes first, so a call
// lacking both reports the binary.
int HTCPiAddComputeUnitTask::execute(Tcl_Interp *interp) {
  HPIClBinary *binary = get_value<HPIClBinary *>(*this, "opencl_binary");
  HPIKernel *kernel = get_value<HPIKernel *>(*this, "kernel");
  const std::string name = get_value<std::string>(*this, "name");
  // The option's default is null, so this also catches a call that leaves -opencl_binary out.
  if (!binary)
    throw HTCErrors::command_failed(
        "The opencl binary name specified does not exist in the current project. Compute units can "
        "only be assigned to opencl binaries which have been previously defined in the project using "
        "create_opencl_binary command.");
  if (!kernel)
    throw HTCErrors::invalid_option_value("-kernel");
  std::string error;
  // The helper signals failure by a null return and may put its reason in error; the general text
  // with the name is used only when error stays empty.
  HPIComputeUnit *unit = HPITaskUtils::createComputeUnit(binary, kernel, name, true, error);
  if (!unit)
    throw HTCErrors::command_failed(error.empty() ? "The compute unit '" + name + "' could not be created.\n" : error);
  // Reached only once the unit exists, so a failed creation saves nothing.
  HPIProjectMgr::getGlobalMgr()->saveProject(HPIProjUtils::getCurrentProjectOrError());
  if (Tcl_Obj *obj = detail::n2t<HPIComputeUnit *, HTCPiAddComputeUnitTag1, HTCPiAddComputeUnitTag2>(unit))
    Tcl_SetObjResult(interp, obj);
  return TCL_OK;
}

class HTCPiAddComputeUnitFactory : public HTCIFactoryHelper<HTCPiAddComputeUnitTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiAddComputeUnitTask>("Add kernel instances to a opencl binary",
                                                                            "list of kernel instance objects");
  table.add_options();
  table.add_option("opencl_binary", (new Value<HPIClBinary *>())->default_value(nullptr, ""),
                   HTCTclTaskOptions::OptionDescription("opencl binary object", 0));
  table.add_option("kernel", (new Value<HPIKernel *>())->default_value(nullptr, ""),
                   HTCTclTaskOptions::OptionDescription("Kernel object", 0));
  // No default is set here, while the two object options default to null, which lets execute raise
  // its own message for each.
  table.add_option("name", (new Value<std::string>()), HTCTclTaskOptions::OptionDescription("Kernel instance name", 0));
}

} // namespace

void HTCPiBinContainerInit::HTCPiAddComputeUnit::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiAddComputeUnitFactory>(interp);
  // The factory is registered on each init, but the options are added only while no description is
  // loaded under this full name, so a later init does not add them twice.
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiAddComputeUnitTask::fullName()))
    buildOptionTable();
}

void HTCPiBinContainerInit::HTCPiAddComputeUnit::uninit() {
  task_manager::unregisterFactory(HTCPiAddComputeUnitTask::fullName());
}
