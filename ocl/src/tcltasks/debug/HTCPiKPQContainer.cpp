// korvane::debug::kpqcontainer: used to manipulate an KPQ Container.

#include "HTCPiDebugInit.h"

#include "HTCCommandFamily.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiKPQContainerTag1 {};
struct HTCPiKPQContainerTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiKPQContainerTag1, HTCPiKPQContainerTag2>;

class HTCPiKPQContainerTask : public HTCITaskHelper<HTCPiKPQContainerTask, null_tag> {
public:
  static const char *fullName() { return "korvane::debug::kpqcontainer"; }
  std::string short_name(const std::string &) const override { return "debug::kpqcontainer"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override { throw HTCErrors::not_implemented(); }
};

class HTCPiKPQContainerFactory : public HTCIFactoryHelper<HTCPiKPQContainerTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiKPQContainerTask>("Used to manipulate an KPQ Container", "the path to the modified output");
  table.add_options();
  table.add_option("kernel_name", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("The kernel's name", 0));
  table.add_option("kernel_xml", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("The kernel's directory to add (cannot be used with -extract_directory nor -list_kernels", 0));
  table.add_option("ip_directory", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("The kernel's IP directory to add (cannot be used with -extract_directory nor -list_kernels", 0));
  table.add_option("cpu_sources", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("The list of kernel CPU source (delimited by ':' [lin] or ';' [win]) to add (cannot be used with -extract_directory nor -list_kernels", 0));
  table.add_option("list_kernels", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"),
                   HTCTclTaskOptions::OptionDescription("List the kernel names (cannot be used with -extract_directory, -kernel_xml, -ip_directory, nor -cpu_sources)", 0));
  table.add_option("extract_directory", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("The destination directory to extract to (cannot be used with -list_kernels, -kernel_xml, -ip_directory, nor -cpu_sources)", 0));
  table.add_option("kpq_path", (new Value<std::string>()),
                   HTCTclTaskOptions::OptionDescription("Path to the KPQ file", 0));
}

} // namespace

void HTCPiDebugInit::HTCPiKPQContainer::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiKPQContainerFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiKPQContainerTask::fullName()))
    buildOptionTable();
}

void HTCPiDebugInit::HTCPiKPQContainer::uninit() { task_manager::unregisterFactory(HTCPiKPQContainerTask::fullName()); }
