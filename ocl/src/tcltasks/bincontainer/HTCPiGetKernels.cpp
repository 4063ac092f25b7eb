// korvane::get_kernels: get a list of kernels.

#include "HTCPiBinContainerInit.h"

#include "HTCCommandFamily.h"

#include "HPIKernel.h"
#include "HPIKernelMgr.h"
#include "HPIProjUtils.h"
#include "HPIProject.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiGetKernelsTag1 {};
struct HTCPiGetKernelsTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiGetKernelsTag1, HTCPiGetKernelsTag2>;

// Finds at most one kernel by name in the current project's kernel manager, and only reads, so the
// project is not saved.
class HTCPiGetKernelsTask : public HTCITaskHelper<HTCPiGetKernelsTask, null_tag> {
public:
  static const char *fullName() { return "korvane::get_kernels"; }
  std::string short_name(const std::string &) const override { return "get_kernels"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *interp) override;
};

// The text is a name, looked up as it stands: no wildcards.
int HTCPiGetKernelsTask::execute(Tcl_Interp *interp) {
  const std::string pattern = get_value<std::string>(*this, "pattern");
  // Each step of this chain is dereferenced directly, so it depends on a project being open;
  // getCurrentProjectOrError is the step that has to stop the command otherwise.
  HPIKernel *found = HPIProjUtils::getCurrentProjectOrError()->getKernelMgr()->getKernel(pattern);
  // No match is not treated as a failure: the pointer goes straight to the conversion, the result
  // is set only when that gives an object, and TCL_OK is returned in both cases.
  if (Tcl_Obj *obj = detail::n2t<HPIKernel *, HTCPiGetKernelsTag1, HTCPiGetKernelsTag2>(found))
    Tcl_SetObjResult(interp, obj);
  return TCL_OK;
}

class HTCPiGetKernelsFactory : public HTCIFactoryHelper<HTCPiGetKernelsTask> {};

void buildOptionTable() {
  options_description &table =
      HTCBeginOptionTable<HTCPiGetKernelsTask>("Get a list of kernels", "list of kernel objects");
  table.add_options();
  table.add_option("pattern", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Kernel name", 0));
  // A single bare argument is bound to pattern, so "get_kernels k1" looks up the kernel named
  // "k1".
  HTCPositional<HTCPiGetKernelsTask>().add("pattern", 1);
}

} // namespace

void HTCPiBinContainerInit::HTCPiGetKernels::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiGetKernelsFactory>(interp);
  // The description is looked up by the task's full name, the same key uninit uses for the
  // factory.
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiGetKernelsTask::fullName()))
    buildOptionTable();
}

void HTCPiBinContainerInit::HTCPiGetKernels::uninit() {
  task_manager::unregisterFactory(HTCPiGetKernelsTask::fullName());
}
