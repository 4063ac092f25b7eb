// korvane::run_system: run the compiled application after build_system.

#include "HTCPiRunsInit.h"

#include "HTCCommandFamily.h"
#include "HTCPiRunsHelpers.h"

#include "HPICTypes.h"
#include "HPICompilerUtils.h"
#include "HPIProjUtils.h"
#include "HPIVerifier.h"

#include <memory>
#include <vector>

namespace {

using namespace brx::tcltasks;

// Empty tags, present only to keep this command's Value type separate.
struct HTCPiRunSystemTag1 {};
struct HTCPiRunSystemTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiRunSystemTag1, HTCPiRunSystemTag2>;

class HTCPiRunSystemTask : public HTCITaskHelper<HTCPiRunSystemTask, null_tag> {
public:
  // Used by both init and uninit, which must agree on the name.
  static const char *fullName() { return "korvane::run_system"; }
  std::string short_name(const std::string &) const override { return "run_system"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *) override;
};

// Brings the host executable and the binaries into place before it runs them, in that order. It
// compiles nothing and does not save the project, so it relies on an earlier build for its input.
int HTCPiRunSystemTask::execute(Tcl_Interp *) {
  const std::string args = get_value<std::string>(*this, "args");
  HPIProject *solution = HPIProjUtils::getCurrentProjectOrError();
  HPICompilerUtils::copyHostExe(solution, HPICTypes::CFT_System, "");
  // The command has no option for a binary, and null asks for every binary of the solution.
  const HSTVector<HPIClBinary *> binaries = HTCPiRunsHelpers::binaryList(solution, nullptr);
  // Filled for the sake of the call only; the run below does not use it.
  std::vector<std::string> copied;
  HPICompilerUtils::copyBinaries(solution, HPICTypes::CFT_System, binaries, copied);
  std::unique_ptr<HPIVerifier> verifier(new HPIVerifier());
  // The null binary and the two false values take the places that run_emulation fills with its
  // binary, quiet and debug options. Only args comes from the user.
  verifier->run(HPICTypes::CFT_System, nullptr, false, args, false);
  return TCL_OK;
}

class HTCPiRunSystemFactory : public HTCIFactoryHelper<HTCPiRunSystemTask> {};

void buildOptionTable() {
  options_description &table =
      HTCBeginOptionTable<HTCPiRunSystemTask>("run the compiled application after build_system", "");
  table.add_options();
  table.add_option("args", (new Value<std::string>())->default_value("", ""),
                   HTCTclTaskOptions::OptionDescription("Additional arguments to host executable", 0));
}

} // namespace

// The table with args is built on the first call and skipped while its description stays loaded.
void HTCPiRunsInit::HTCPiRunSystem::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiRunSystemFactory>(interp);
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiRunSystemTask::fullName()))
    buildOptionTable();
}

void HTCPiRunsInit::HTCPiRunSystem::uninit() { task_manager::unregisterFactory(HTCPiRunSystemTask::fullName()); }
