// korvane::debug::get_filesets: get a list of filesets in the current project.

#include "HTCPiFileMgmtInit.h"
#include "HTCPiListingHelpers.h"

#include "HTCCommandFamily.h"
#include "HTCFilterNames.h"

#include "ComMsgMgr.h"
#include "HADAFileMgr.h"
#include "HADAFileSet.h"
#include "HPIProjUtils.h"
#include "HSTVector.h"
#include "HTCTclPatternMatch.h"
#include "task_manager.h"

#include <string>

namespace {

using namespace brx::tcltasks;

// Lists the file sets of the current project whose names match the given patterns. Registration
// installs a factory and, when it is not loaded yet, the option table; a run then reads its
// options through HTCPiListingHelpers and scans all file sets once per non-empty pattern. Each
// pattern's matches are narrowed by the -filter expression before they join the one result
// collection, so the result follows pattern order first and the model's file set order within a
// pattern.
struct HTCPiGetFileSetsTag1 {};
struct HTCPiGetFileSetsTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiGetFileSetsTag1, HTCPiGetFileSetsTag2>;
template <class T> using List = tcl_value_semantic<T, tcltypes::tclcoll, HTCPiGetFileSetsTag1, HTCPiGetFileSetsTag2>;

using Patterns = tcl_collection<HSTVector<std::string>>;
using FileSets = tcl_collection<HSTVector<HADAFileSet *>>;

class HTCPiGetFileSetsTask : public HTCITaskHelper<HTCPiGetFileSetsTask, null_tag> {
public:
  static const char *fullName() { return "korvane::debug::get_filesets"; }
  // Only the korvane:: prefix is dropped; debug:: stays part of the short name.
  std::string short_name(const std::string &) const override { return "debug::get_filesets"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *interp) override;
};

int HTCPiGetFileSetsTask::execute(Tcl_Interp *interp) {
  const HTCPiListingHelpers::MatchOptions matching = HTCPiListingHelpers::MatchOptions::read(*this);
  const bool regexp = matching.regexp;
  const bool nocase = matching.nocase;
  const std::string &filter = matching.filter;
  Patterns patterns = get_value<Patterns>(*this, "patterns");
  // Checked before the project is looked up, so -nocase without -regexp is refused even when no
  // project is open.
  HTCPiListingHelpers::checkNocase(regexp, nocase);

  FileSets result = FileSets::create();
  HSTVector<HADAFileSet *> &found = result.container();
  // One Filter serves the whole loop, so the expression is parsed at most once, at the first
  // non-empty pattern.
  HTCPiListingHelpers::Filter filterMatch(filter, interp, regexp, nocase);
  for (const std::string &pattern : patterns.container()) {
    if (pattern.empty())
      continue;
    // Throws a clear error when no solution is open.
    HADAFileMgr *fileMgr = HPIProjUtils::getFileMgr();
    const HTCTclPatternMatch matcher(pattern, regexp, nocase, interp);
    HSTVector<HADAFileSet *> matches;
    for (HADAFileSet *set : HTCPiListingHelpers::allFileSets(fileMgr))
      if (matcher.match(set->getName()))
        matches.push_back(set);
    // Tested before the filter runs: a pattern that matches names but loses them all to -filter
    // gives no warning.
    if (matches.empty() && !task_manager::isQuietMode())
      ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Warning, "@60-157@%s", {pattern});

    filterMatch.apply(matches);
    // Overlapping patterns are not merged: with "src*" and "*", a set named src_1 is listed twice.
    found.insert(found.end(), matches.begin(), matches.end());
  }
  // When nothing is found the command succeeds without setting a result collection.
  if (found.empty())
    return TCL_OK;
  result.base()->invalidate_tcllist();
  return set_collection_result(interp, result);
}

class HTCPiGetFileSetsFactory : public HTCIFactoryHelper<HTCPiGetFileSetsTask> {};

void buildOptionTable() {
  options_description &table = HTCBeginOptionTable<HTCPiGetFileSetsTask>(
      "Get a list of filesets in the current project", "list of fileset objects");
  table.add_options();
  HTCPiListingHelpers::addMatchOptions<Value>(table);
  table.add_option("patterns", HTCPiListingHelpers::newStarPatterns<List<Patterns>, Patterns>(),
                   HTCTclTaskOptions::OptionDescription("Match fileset names against patterns", 0));
  HTCPositional<HTCPiGetFileSetsTask>().add("patterns", 1);
}

} // namespace

void HTCPiFileMgmtInit::HTCPiGetFileSets::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiGetFileSetsFactory>(interp);
  HTCRegisterFilterName<HADAFileSet *>();
  // uninit removes only the factory, so a later init may find the description still loaded; the
  // check keeps the table from being built twice.
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiGetFileSetsTask::fullName()))
    buildOptionTable();
}

void HTCPiFileMgmtInit::HTCPiGetFileSets::uninit() {
  task_manager::unregisterFactory(HTCPiGetFileSetsTask::fullName());
}
