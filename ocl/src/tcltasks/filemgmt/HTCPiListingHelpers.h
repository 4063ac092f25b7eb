// What the listing commands (get_files, debug::get_filesets) share: the
// -regexp, -nocase and -filter rows and their values, the -nocase/-regexp
// check, the -patterns value, the walk over the solution's file sets and the
// -filter expression applied to each pattern's matches.
#pragma once

#include "HCPTclFilterMatch.h"
#include "HSTVector.h"
#include "HTCTclTaskOptions.h"
#include "collection_conversions.h"
#include "options_description.h"
#include "task_options_base.h"
#include "tclany.h"

#include <tcl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class HADAFileMgr;
class HADAFileSet;

namespace HTCPiListingHelpers {

// Adds the rows both listings start with: -regexp, -nocase and -filter,
// parsed by the command's own Value semantic.
template <template <class> class Value> void addMatchOptions(brx::tcltasks::options_description &table) {
  using HTCTclTaskOptions::OptionDescription;
  table.add_option("regexp", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"),
                   OptionDescription("Patterns are full regular expressions", 0));
  table.add_option("nocase", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"),
                   OptionDescription("Perform case-insensitive matching (valid only when -regexp specified)", 0));
  table.add_option("filter", (new Value<std::string>())->default_value("", ""),
                   OptionDescription("Filter list with expression", 0));
}

// The values of those rows.
struct MatchOptions {
  bool regexp;
  bool nocase;
  std::string filter;

  static MatchOptions read(const brx::tcltasks::task_options_base &task) {
    using brx::tcltasks::task_options_base;
    return {task_options_base::get_value<bool>(task, "regexp"), task_options_base::get_value<bool>(task, "nocase"),
            task_options_base::get_value<std::string>(task, "filter")};
  }
};

// Throws when -nocase is given without -regexp.
void checkNocase(bool regexp, bool nocase);

// The patterns of a listing without -patterns: the one pattern "*".
inline const HSTVector<std::string> &starPattern() {
  static const HSTVector<std::string> star{"*"};
  return star;
}

// A -patterns value semantic whose default is a fresh "*" list each time it
// is applied, so no call sees what an earlier one did to its default.
template <class Semantic, class Patterns> Semantic *newStarPatterns() {
  Semantic *patterns = new Semantic();
  // Each call gets a collection of its own, holding the one pattern "*".
  patterns->default_value(Patterns(), "*")->default_provider([] {
    Patterns star = Patterns::create();
    star.container() = starPattern();
    return star;
  });
  return patterns;
}

// Every file set of fileMgr, disabled ones included, in the model's order.
std::vector<HADAFileSet *> allFileSets(HADAFileMgr *fileMgr);

// The -filter expression of one command run, parsed on first use and
// shared by the patterns that follow.
class Filter {
public:
  Filter(std::string expression, Tcl_Interp *interp, bool regexp, bool nocase)
      : mExpression(std::move(expression)), mInterp(interp), mRegexp(regexp), mNoCase(nocase) {}

  // Drops the objects that do not pass the expression; no-op without one.
  template <class T> void apply(HSTVector<T> &objects) {
    if (mExpression.empty())
      return;
    if (!mMatch)
      mMatch.reset(new HCPTclFilterMatch(mExpression, mInterp, mRegexp, mNoCase));
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [&](T object) { return !mMatch->match(brx::tcltasks::tclany(object)); }),
                  objects.end());
  }

private:
  std::string mExpression;
  Tcl_Interp *mInterp;
  bool mRegexp;
  bool mNoCase;
  std::unique_ptr<HCPTclFilterMatch> mMatch;
};

} // namespace HTCPiListingHelpers
