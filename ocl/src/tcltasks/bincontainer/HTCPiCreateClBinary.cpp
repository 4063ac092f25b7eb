// korvane::create_opencl_binary: create a opencl binary.

#include "HTCPiBinContainerInit.h"

#include "HTCCommandFamily.h"

#include "HPIClBinary.h"
#include "HPIProjUtils.h"
#include "HPIProjectMgr.h"
#include "HPITaskUtils.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiCreateClBinaryTag1 {};
struct HTCPiCreateClBinaryTag2 {};
// Fixes the tag pair once for the option values of this command. The n2t call in execute must name
// the same two tags to use the matching conversion.
template <class T>
using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiCreateClBinaryTag1, HTCPiCreateClBinaryTag2>;

class HTCPiCreateClBinaryTask : public HTCITaskHelper<HTCPiCreateClBinaryTask, null_tag> {
public:
  static const char *fullName() { return "korvane::create_opencl_binary"; }
  std::string short_name(const std::string &) const override { return "create_opencl_binary"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *interp) override;
};

// Creates the binary, saves the project, then returns the new object as the Tcl result. Failures
// leave by exception, so TCL_OK is the only value returned.
int HTCPiCreateClBinaryTask::execute(Tcl_Interp *interp) {
  const std::string name = get_value<std::string>(*this, "name");
  // A device given here must be one of the catalogue; the empty text stands
  // for the solution's device.
  const std::string device = get_value<std::string>(*this, "device");
  std::string error;
  // The helper does the work and the checking of name and device; a null return means failure,
  // with the reason in error if it gave one.
  HPIClBinary *binary = HPITaskUtils::createBinary(name, device, true, error);
  if (!binary)
    throw HTCErrors::command_failed(error.empty() ? "The opencl binary '" + name + "' could not be created.\n" : error);
  // The save follows the null check, so the project is written only after a binary was really
  // created.
  HPIProjectMgr::getGlobalMgr()->saveProject(HPIProjUtils::getCurrentProjectOrError());
  if (Tcl_Obj *obj = detail::n2t<HPIClBinary *, HTCPiCreateClBinaryTag1, HTCPiCreateClBinaryTag2>(binary))
    Tcl_SetObjResult(interp, obj);
  return TCL_OK;
}

class HTCPiCreateClBinaryFactory : public HTCIFactoryHelper<HTCPiCreateClBinaryTask> {};

void buildOptionTable() {
  options_description &table =
      HTCBeginOptionTable<HTCPiCreateClBinaryTask>("Create a opencl binary", "opencl binary object");
  table.add_options();
  table.add_option("name", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Project name", 0));
  table.add_option("device", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("The device which the opencl binary is targeted to", 0));
  // One bare argument is taken as the name: "create_opencl_binary bin1" gives the same name as
  // "-name bin1".
  HTCPositional<HTCPiCreateClBinaryTask>().add("name", 1);
}

} // namespace

void HTCPiBinContainerInit::HTCPiCreateClBinary::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiCreateClBinaryFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiCreateClBinaryTask::fullName()))
    buildOptionTable();
}

// Removes the factory under the same full name that the task reports. The option table is not
// touched here, which is why init asks whether a description is loaded before building one.
void HTCPiBinContainerInit::HTCPiCreateClBinary::uninit() {
  task_manager::unregisterFactory(HTCPiCreateClBinaryTask::fullName());
}
