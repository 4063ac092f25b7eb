// korvane::debug::kpqcontainer: used to manipulate an KPQ Container.

#include "HTCPiDebugInit.h"

#include "HTCCommandFamily.h"
#include "HTCTclResult.h"

#include "HKPQContainerUtils.h"
#include "HPAParamMgr.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/algorithm/string/trim.hpp>

#include <string>
#include <vector>

namespace {

using namespace brx::tcltasks;

struct HTCPiKPQContainerTag1 {};
struct HTCPiKPQContainerTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiKPQContainerTag1, HTCPiKPQContainerTag2>;

// Does one of three jobs on a KPQ file: adds a kernel, lists the kernel names or extracts a
// kernel. The job follows from the options given, and mixed requests are refused before the file
// is touched. The result is one string: the file's path, the names, or the extraction folder.
class HTCPiKPQContainerTask : public HTCITaskHelper<HTCPiKPQContainerTask, null_tag> {
public:
  static const char *fullName() { return "korvane::debug::kpqcontainer"; }
  std::string short_name(const std::string &) const override { return "debug::kpqcontainer"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *interp) override;
};

int HTCPiKPQContainerTask::execute(Tcl_Interp *interp) {
  const std::string kpqPath = get_value<std::string>(*this, "kpq_path");
  const std::string kernelName = get_value<std::string>(*this, "kernel_name");
  const std::string kernelXml = get_value<std::string>(*this, "kernel_xml");
  const std::string ipDirectory = get_value<std::string>(*this, "ip_directory");
  const std::string cpuSources = get_value<std::string>(*this, "cpu_sources");
  const std::string extractDirectory = get_value<std::string>(*this, "extract_directory");

  // Jobs are chosen by which options were specified, not by their values. Any one of the three
  // adding options sets adding, but only -kernel_xml sets givenXml, which the add itself needs.
  const bool givenXml = specified_option("kernel_xml");
  const bool adding = givenXml || specified_option("ip_directory") || specified_option("cpu_sources");
  const bool listing = specified_option("list_kernels");
  const bool extracting = specified_option("extract_directory");
  // Three pairwise tests make adding, listing and extracting exclude each other. If all three are
  // asked for, this first one gives the message.
  if (adding && extracting)
    throw HTCErrors::command_failed(
        "The -extract_directory switch cannot be used with -kernel_xml, -ip_directory, not with -cpu_sources");
  if (adding && listing)
    throw HTCErrors::command_failed(
        "The -list_kernels switch cannot be used with -kernel_xml, -ip_directory, not with -cpu_sources");
  if (extracting && listing)
    throw HTCErrors::command_failed("The -list_kernels switch cannot be used with -extract_directory");
  // Each of the three jobs needs the file. The test comes after the clash tests, so a clash is
  // reported ahead of a missing path.
  if (!specified_option("kpq_path"))
    throw HTCErrors::command_failed("The '-kpq_path' must be specified");
  // Listing covers the whole container and needs no kernel name; adding and extracting do.
  if (!specified_option("kernel_name") && !listing)
    throw HTCErrors::command_failed("The '-kernel_name' or '-list_kernels' must be specified");
  // An IP folder or CPU sources alone would add nothing and report success.
  if (adding && !givenXml)
    throw HTCErrors::command_failed(
        "The -ip_directory and -cpu_sources switches need -kernel_xml: a kernel is added with its kernel.xml");

  std::string result;
  // At this point adding implies givenXml and the jobs exclude each other, so at most one of the
  // branch conditions is true and their order does not matter.
  if (givenXml) {
    std::vector<std::string> sources;
    // Splitting an empty text yields one empty string, not none, so the split is done only when
    // the option was given; otherwise sources stays empty.
    if (specified_option("cpu_sources"))
      boost::algorithm::split(sources, cpuSources, boost::algorithm::is_any_of(":"));
    HKPQContainerUtils::addKernelToKPQContainer(kpqPath, kernelName, kernelXml, ipDirectory, sources, {}, "", "", "",
                                                "", "", "", "", false, false, false, true);
    result = kpqPath;
  } else if (listing) {
    // Each name is followed by a space, so the kernels a and b give a text with a blank after b,
    // which the trim below removes.
    std::vector<std::string> names;
    HKPQContainerUtils::getKernelNamesInKPQContainer(kpqPath, names);
    for (const std::string &name : names)
      result += name + " ";
  } else if (extracting) {
    // The parameter is read for extraction only and passed on; adding and listing do not consult
    // it.
    const bool versionCheck = HPAParamMgr::getBool("kpq.enableVersionCheck");
    HKPQContainerUtils::extractKernelFromKPQContainer(kpqPath, kernelName, extractDirectory, versionCheck);
    result = extractDirectory;
  }
  // Trims the result of whichever branch ran, so a path with outer blanks comes back without them,
  // while the container calls above received it untrimmed.
  boost::algorithm::trim_right(result);
  boost::algorithm::trim_left(result);
  // The status of setting the result is also the status of the command.
  return HTCTclUtils::setResult(interp, result);
}

class HTCPiKPQContainerFactory : public HTCIFactoryHelper<HTCPiKPQContainerTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiKPQContainerTask>("Used to manipulate an KPQ Container",
                                                                          "the path to the modified output");
  table.add_options();
  table.add_option("kernel_name", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("The kernel's name", 0));
  table.add_option("kernel_xml", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription(
                       "The kernel's directory to add (cannot be used with -extract_directory nor -list_kernels", 0));
  table.add_option(
      "ip_directory", (new Value<std::string>())->default_value("", ""),
      HTCTclTaskOptions::OptionDescription(
          "The kernel's IP directory to add (cannot be used with -extract_directory nor -list_kernels", 0));
  table.add_option(
      "cpu_sources", (new Value<std::string>())->default_value("", ""),
      HTCTclTaskOptions::OptionDescription("The list of kernel CPU source (delimited by ':' [lin] or ';' [win]) to add "
                                           "(cannot be used with -extract_directory nor -list_kernels",
                                           0));
  table.add_option(
      "list_kernels", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"),
      HTCTclTaskOptions::OptionDescription("List the kernel names (cannot be used with -extract_directory, "
                                           "-kernel_xml, -ip_directory, nor -cpu_sources)",
                                           0));
  table.add_option("extract_directory", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("The destination directory to extract to (cannot be used with "
                                                        "-list_kernels, -kernel_xml, -ip_directory, nor -cpu_sources)",
                                                        0));
  // Unlike the other options of this table, this one has no default; each job needs the path from
  // the caller.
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
