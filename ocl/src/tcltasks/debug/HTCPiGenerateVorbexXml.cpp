// korvane::debug::generate_vorbex_xml: generate the vorbex description of an opencl binary.

#include "HTCPiDebugInit.h"

#include "HTCCommandFamily.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiGenerateVorbexXmlTag1 {};
struct HTCPiGenerateVorbexXmlTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiGenerateVorbexXmlTag1, HTCPiGenerateVorbexXmlTag2>;

class HTCPiGenerateVorbexXmlTask : public HTCITaskHelper<HTCPiGenerateVorbexXmlTask, null_tag> {
public:
  static const char *fullName() { return "korvane::debug::generate_vorbex_xml"; }
  std::string short_name(const std::string &) const override { return "debug::generate_vorbex_xml"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override { throw HTCErrors::not_implemented(); }
};

class HTCPiGenerateVorbexXmlFactory : public HTCIFactoryHelper<HTCPiGenerateVorbexXmlTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiGenerateVorbexXmlTask>("Generate the vorbex description of an opencl binary", "");
  table.add_options();
  table.add_option("opencl_binary", (new Value<HPIClBinary *>())->default_value(nullptr, ""),
                   HTCTclTaskOptions::OptionDescription("OpenCL Binary object", 0));
}

} // namespace

void HTCPiDebugInit::HTCPiGenerateVorbexXml::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiGenerateVorbexXmlFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiGenerateVorbexXmlTask::fullName()))
    buildOptionTable();
}

void HTCPiDebugInit::HTCPiGenerateVorbexXml::uninit() { task_manager::unregisterFactory(HTCPiGenerateVorbexXmlTask::fullName()); }
