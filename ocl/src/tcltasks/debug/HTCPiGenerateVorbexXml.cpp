// korvane::debug::generate_vorbex_xml: generate the vorbex description of an opencl binary.

#include "HTCPiDebugInit.h"

#include "HTCCommandFamily.h"

#include "ComMsgMgr.h"
#include "HPIProjUtils.h"
#include "HPIProject.h"
#include "HEXError.h"
#include "HUTFile.h"
#include "HUTPlacedFolder.h"

namespace {

using namespace brx::tcltasks;

// Adds a Tcl command that makes the folder "alg" in the current project's build directory and
// succeeds once the folder is there. init registers the factory and, when needed, the option
// table; each call of the command then goes through execute, and uninit takes the factory out
// again by the same full name. The two empty tag types only serve to make this command's Value a
// distinct type.
struct HTCPiGenerateVorbexXmlTag1 {};
struct HTCPiGenerateVorbexXmlTag2 {};
template <class T>
using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiGenerateVorbexXmlTag1, HTCPiGenerateVorbexXmlTag2>;

class HTCPiGenerateVorbexXmlTask : public HTCITaskHelper<HTCPiGenerateVorbexXmlTask, null_tag> {
public:
  static const char *fullName() { return "korvane::debug::generate_vorbex_xml"; }
  std::string short_name(const std::string &) const override { return "debug::generate_vorbex_xml"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *interp) override;
};

int HTCPiGenerateVorbexXmlTask::execute(Tcl_Interp *) {
  get_value<HPIClBinary *>(*this, "opencl_binary");
  const std::string separator = HUTFile::getDirSeparator();
  const std::string path = HPIProjUtils::getCurrentProjectOrError()->getBuildDir() + separator + "alg";
  // Sent before the folder is made, so the message appears even when the creation below fails. A
  // build directory of /p/build gives the path /p/build/alg.
  ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Info, "@60-118@%s", {path});
  // Made inside the solution only, without following a link on the way.
  try {
    // The object is not used again: constructing it does the work, and a HEXError thrown there is
    // how a failure shows.
    const HUTPlacedFolder folder(HPIProjUtils::getCurrentProjectOrError()->getProjectDir(), path);
  } catch (const HEXError &e) {
    // Turns the error into a command failure that names the path and the cause. Exceptions of
    // other types pass through unchanged.
    throw HTCErrors::command_failed("Cannot create the folder '" + path + "': " + e.what());
  }
  // Success once the folder is there: a status of 1 would be an error
  // without a text.
  return TCL_OK;
}

class HTCPiGenerateVorbexXmlFactory : public HTCIFactoryHelper<HTCPiGenerateVorbexXmlTask> {};

void buildOptionTable() {
  options_description &table =
      HTCBeginOptionTable<HTCPiGenerateVorbexXmlTask>("Generate the vorbex description of an opencl binary", "");
  table.add_options();
  table.add_option("opencl_binary", (new Value<HPIClBinary *>())->default_value(nullptr, ""),
                   HTCTclTaskOptions::OptionDescription("OpenCL Binary object", 0));
}

} // namespace

void HTCPiDebugInit::HTCPiGenerateVorbexXml::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiGenerateVorbexXmlFactory>(interp);
  // Registration runs on every init, but the option table is built only while no description is
  // loaded under this name, so a repeated init does not add the options twice.
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiGenerateVorbexXmlTask::fullName()))
    buildOptionTable();
}

void HTCPiDebugInit::HTCPiGenerateVorbexXml::uninit() {
  task_manager::unregisterFactory(HTCPiGenerateVorbexXmlTask::fullName());
}
