// korvane::get_opencl_binary: get a list of opencl binaries.

#include "HTCPiBinContainerInit.h"

#include "HTCCommandFamily.h"

#include "HPIClBinary.h"
#include "HPIClBinaryMgr.h"
#include "HPIProjUtils.h"
#include "HPIProject.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiGetClBinaryTag1 {};
struct HTCPiGetClBinaryTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiGetClBinaryTag1, HTCPiGetClBinaryTag2>;

// A pure query: unlike the create commands it changes nothing in the project, so execute makes no
// saveProject call.
class HTCPiGetClBinaryTask : public HTCITaskHelper<HTCPiGetClBinaryTask, null_tag> {
public:
  static const char *fullName() { return "korvane::get_opencl_binary"; }
  std::string short_name(const std::string &) const override { return "get_opencl_binary"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *interp) override;
};

// The text is a name, looked up as it stands: no wildcards.
int HTCPiGetClBinaryTask::execute(Tcl_Interp *interp) {
  // An omitted pattern takes its default and goes through the same single lookup; there is no
  // branch that gathers every binary.
  const std::string pattern = get_value<std::string>(*this, "pattern");
  // The project pointer is used at once, so this relies on getCurrentProjectOrError raising an
  // error, not returning null, when no project is open.
  HPIClBinary *found = HPIProjUtils::getCurrentProjectOrError()->getClBinaryMgr()->getClBinary(pattern);
  // The lookup result is passed on without a check of its own: a name that matches nothing raises
  // no error here, and if the conversion yields no object the interpreter's result is left as it
  // was and the command still succeeds.
  if (Tcl_Obj *obj = detail::n2t<HPIClBinary *, HTCPiGetClBinaryTag1, HTCPiGetClBinaryTag2>(found))
    Tcl_SetObjResult(interp, obj);
  return TCL_OK;
}

class HTCPiGetClBinaryFactory : public HTCIFactoryHelper<HTCPiGetClBinaryTask> {};

void buildOptionTable() {
  options_description &table =
      HTCBeginOptionTable<HTCPiGetClBinaryTask>("Get a list of opencl binaries", "list of opencl binary objects");
  table.add_options();
  table.add_option("pattern", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("OpenCL binary name", 0));
  // Lets the name be given bare, as in "get_opencl_binary bin1".
  HTCPositional<HTCPiGetClBinaryTask>().add("pattern", 1);
}

} // namespace

void HTCPiBinContainerInit::HTCPiGetClBinary::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiGetClBinaryFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiGetClBinaryTask::fullName()))
    buildOptionTable();
}

void HTCPiBinContainerInit::HTCPiGetClBinary::uninit() {
  task_manager::unregisterFactory(HTCPiGetClBinaryTask::fullName());
}
