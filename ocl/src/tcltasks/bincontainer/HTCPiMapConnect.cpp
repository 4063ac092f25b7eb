// korvane::map_connect: map connections within OCL region.

#include "HTCPiBinContainerInit.h"

#include "HTCCommandFamily.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiMapConnectTag1 {};
struct HTCPiMapConnectTag2 {};
// Every option below is built from this alias, so texts, flags and the binary object all share the
// command's own tag pair.
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiMapConnectTag1, HTCPiMapConnectTag2>;

class HTCPiMapConnectTask : public HTCITaskHelper<HTCPiMapConnectTask, null_tag> {
public:
  static const char *fullName() { return "korvane::map_connect"; }
  std::string short_name(const std::string &) const override { return "map_connect"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override { return TCL_OK; }
};

class HTCPiMapConnectFactory : public HTCIFactoryHelper<HTCPiMapConnectTask> {};

// Declares one binary object, two matching triples of texts for the source and destination ends,
// and three flags. All of them have defaults, so parsing does not depend on any one being given.
void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiMapConnectTask>("Map connections within OCL region", "");
  table.add_options();
  table.add_option("opencl_binary", (new Value<HPIClBinary *>())->default_value(nullptr, ""),
                   HTCTclTaskOptions::OptionDescription("OpenCL Binary object", 0));
  // The six end-point options are plain texts at this level: the table attaches no list of allowed
  // types and no lookup of names or ports.
  table.add_option("src_type", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Source type", 0));
  table.add_option("src_name", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Source name", 0));
  table.add_option("src_port", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Source port", 0));
  table.add_option("dst_type", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Destination type", 0));
  table.add_option("dst_name", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Destination name", 0));
  table.add_option("dst_port", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Destination port", 0));
  // The two settings cover different cases: without -remove the value is false, and a bare -remove
  // with no value after it is true. The flags -list and -regex work the same way.
  table.add_option("remove", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"),
                   HTCTclTaskOptions::OptionDescription("Remove specified user connection", 0));
  table.add_option("list", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"),
                   HTCTclTaskOptions::OptionDescription("List all user connections", 0));
  table.add_option("regex", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"),
                   HTCTclTaskOptions::OptionDescription("Use regular expression matching", 0));
  // A bare first argument is read as the binary, so it goes through the object conversion of that
  // option and is not kept as text.
  HTCPositional<HTCPiMapConnectTask>().add("opencl_binary", 1);
}

} // namespace

void HTCPiBinContainerInit::HTCPiMapConnect::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiMapConnectFactory>(interp);
  // Registration is repeated on each init, while the table is built only if no description is
  // present, which keeps the ten options from being added again.
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiMapConnectTask::fullName()))
    buildOptionTable();
}

// Undoes the factory registration only; a loaded option description is left in place, and the
// check in init allows for that.
void HTCPiBinContainerInit::HTCPiMapConnect::uninit() {
  task_manager::unregisterFactory(HTCPiMapConnectTask::fullName());
}
