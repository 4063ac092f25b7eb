// korvane::get_compute_units: get a list of kernels.

#include "HTCPiBinContainerInit.h"

#include "HTCCommandFamily.h"

#include "HPIClBinary.h"
#include "HPIComputeUnit.h"
#include "HSTVector.h"

namespace {

using namespace brx::tcltasks;

struct HTCPiGetComputeUnitsTag1 {};
struct HTCPiGetComputeUnitsTag2 {};
template <class T>
using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiGetComputeUnitsTag1, HTCPiGetComputeUnitsTag2>;

// Reads the units from the binary object passed in, not from the current project, so this command
// needs no project lookup.
class HTCPiGetComputeUnitsTask : public HTCITaskHelper<HTCPiGetComputeUnitsTask, null_tag> {
public:
  static const char *fullName() { return "korvane::get_compute_units"; }
  std::string short_name(const std::string &) const override { return "get_compute_units"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *interp) override;
};

using ComputeUnits = tcl_collection<HSTVector<HPIComputeUnit *>>;

// Every compute unit of the binary, in the model's order. The pattern is
// accepted but selects nothing: the result is always the whole binary.
int HTCPiGetComputeUnitsTask::execute(Tcl_Interp *interp) {
  HPIClBinary *binary = get_value<HPIClBinary *>(*this, "of_object");
  const std::string pattern = get_value<std::string>(*this, "pattern");
  // Made before the null check, so a call without -of_object still returns a valid, empty
  // collection instead of an error.
  ComputeUnits result = ComputeUnits::create();
  if (binary) {
    // A reference to the vector inside the collection: what is pushed below lands directly in the
    // result.
    HSTVector<HPIComputeUnit *> &units = result.container();
    // The count is an upper bound, because null units are skipped: with 3 units of which one is
    // null, room is made for 3 and 2 are stored.
    units.reserve(binary->computeUnitCount());
    binary->forEachComputeUnit([&units](HPIComputeUnit *unit) {
      // A null element would become an object Tcl cannot show.
      if (unit)
        units.push_back(unit);
    });
    // The elements were added through the reference, behind the collection's back, so a list
    // cached earlier must be dropped before the result is converted.
    result.base()->invalidate_tcllist();
  }
  // Gives Tcl either a plain list or an object carrying the collection, depending on
  // "tcl.disableCollections". Both outlive the local handle, and the call returns TCL_OK.
  return set_collection_result(interp, result);
}

class HTCPiGetComputeUnitsFactory : public HTCIFactoryHelper<HTCPiGetComputeUnitsTask> {};

void buildOptionTable() {
  options_description &table =
      HTCBeginOptionTable<HTCPiGetComputeUnitsTask>("Get a list of compute units", "list of compute unit objects");
  table.add_options();
  table.add_option("pattern", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Kernel name", 0));
  // The value is converted to a binary object before execute sees it; null stands for an option
  // that was not given.
  table.add_option("of_object", (new Value<HPIClBinary *>())->default_value(nullptr, ""),
                   HTCTclTaskOptions::OptionDescription("OpenCL binary name", 0));
  HTCPositional<HTCPiGetComputeUnitsTask>().add("pattern", 1);
}

} // namespace

void HTCPiBinContainerInit::HTCPiGetComputeUnits::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiGetComputeUnitsFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiGetComputeUnitsTask::fullName()))
    buildOptionTable();
}

void HTCPiBinContainerInit::HTCPiGetComputeUnits::uninit() {
  task_manager::unregisterFactory(HTCPiGetComputeUnitsTask::fullName());
}
