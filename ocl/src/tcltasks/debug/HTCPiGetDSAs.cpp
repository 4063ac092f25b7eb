// korvane::debug::get_dsas: get a list of platforms.

#include "HTCPiDebugInit.h"

#include "HTCCommandFamily.h"
#include "HTCDeviceOptions.h"

#include "HPIProjUtils.h"
#include "HPLPlatform.h"
#include "HSTVector.h"
#include "HVEXAPlatform.h"
#include "HVEXAPlatformUtils.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>

#include <string>
#include <vector>

namespace {

using namespace brx::tcltasks;

// Looks up platforms by a device choice of up to four colon-separated fields and returns them to
// Tcl as a collection. execute cleans up the fields, queries the platform utilities, keeps the
// entries that are HPLPlatform objects and fails if none remain. init must have registered the
// factory and the option table before the command can run; uninit removes the factory.
struct HTCPiGetDSAsTag1 {};
struct HTCPiGetDSAsTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiGetDSAsTag1, HTCPiGetDSAsTag2>;

class HTCPiGetDSAsTask : public HTCITaskHelper<HTCPiGetDSAsTask, null_tag> {
public:
  static const char *fullName() { return "korvane::debug::get_dsas"; }
  std::string short_name(const std::string &) const override { return "debug::get_dsas"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *interp) override;
};

using Platforms = tcl_collection<HSTVector<HPLPlatform *>>;

int HTCPiGetDSAsTask::execute(Tcl_Interp *interp) {
  const HTCDeviceOptions device = HTCDeviceOptions::read(*this);
  get_value<bool>(*this, "dump");
  HPIProjUtils::getCurrentProjectOrError();

  HTCRefuseVbnvWithParts(*this, "get_dsas", {"vendor", "board", "version", "name"});
  std::vector<std::string> pieces;
  // Adjacent colons are not merged, so an empty field keeps its place: "a::c" gives "a", "" and
  // "c".
  boost::algorithm::split(pieces, device.choice(), boost::algorithm::is_any_of(":"));
  // Makes the four indexed reads below valid for every input: "a:b" becomes "a", "b", "", "",
  // while anything after a fourth field is dropped.
  pieces.resize(4);
  // A field that is exactly "*" becomes empty, the same as a field left out. A star inside longer
  // text, as in "ab*", is passed on as it is.
  for (std::string &piece : pieces)
    if (piece == "*")
      piece.clear();

  HSTVector<HVEXAPlatform *> found;
  HVEXAPlatformUtils::getPlatformsByVBNV(pieces[0], pieces[1], pieces[2], pieces[3], found);
  Platforms platforms = Platforms::create();
  for (HVEXAPlatform *entry : found) {
    entry->getHardwarePlatform();
    // A catalogue entry that is no platform has nothing to show.
    if (HPLPlatform *platform = dynamic_cast<HPLPlatform *>(entry))
      platforms.container().push_back(platform);
  }
  // The elements were added straight to the container, so a list cached for Tcl must be dropped
  // after the last push, or it could differ from them.
  platforms.base()->invalidate_tcllist();
  // Tested after the cast has filtered the entries, so matches of which none is an HPLPlatform
  // also end in this error rather than in an empty result.
  if (platforms.container().empty())
    throw HTCErrors::command_failed("No matching devices were found.");
  return set_collection_result(interp, platforms);
}

class HTCPiGetDSAsFactory : public HTCIFactoryHelper<HTCPiGetDSAsTask> {};

void buildOptionTable() {
  options_description &table =
      HTCBeginOptionTable<HTCPiGetDSAsTask>("Get a list of platforms", "list of platform objects");
  table.add_options();
  // Leaving the option out means false; naming it without a value means true.
  table.add_option("dump", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true")->marked(),
                   HTCTclTaskOptions::OptionDescription("Dumps the Device information", 0));
  HTCAddDeviceOptions<Value>(table);
  HTCPositional<HTCPiGetDSAsTask>().add("vbnv", 0);
}

} // namespace

void HTCPiDebugInit::HTCPiGetDSAs::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiGetDSAsFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiGetDSAsTask::fullName()))
    buildOptionTable();
}

void HTCPiDebugInit::HTCPiGetDSAs::uninit() { task_manager::unregisterFactory(HTCPiGetDSAsTask::fullName()); }
