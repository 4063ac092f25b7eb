// korvane::get_files: get a list of source files.

#include "HTCPiFileMgmtInit.h"
#include "HTCPiListingHelpers.h"

#include "HTCCommandFamily.h"
#include "HTCFilterNames.h"

#include "ComMsgMgr.h"
#include "HADAFileMgr.h"
#include "HADAFileSet.h"
#include "HDDASrcFile.h"
#include "HDDASrcFilter.h"
#include "HPIKernel.h"
#include "HPIProjUtils.h"
#include "HPIProject.h"
#include "HSTStringUtils.h"
#include "HSTVector.h"
#include "HTCTclPatternMatch.h"
#include "HUTFile.h"
#include "task_manager.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace brx::tcltasks;

// Lists source files of the current project by path, glob, regular expression or bare file name. A
// run first settles which file sets to search, from a kernel, the host set or the whole project,
// and then handles the patterns one at a time. Each pattern is normalised, matched against full
// file names and, if it is a plain name that found nothing, tried again as a base name. What
// remains after the -filter expression is appended to one collection, which becomes the command's
// result even when it is empty.
struct HTCPiGetFilesTag1 {};
struct HTCPiGetFilesTag2 {};
template <class T> using Value = tcl_value_semantic<T, tcltypes::tclobj, HTCPiGetFilesTag1, HTCPiGetFilesTag2>;
template <class T> using List = tcl_value_semantic<T, tcltypes::tclcoll, HTCPiGetFilesTag1, HTCPiGetFilesTag2>;

using Patterns = tcl_collection<HSTVector<std::string>>;
using SrcFiles = tcl_collection<HSTVector<HDDASrcFile *>>;

// A text is a glob pattern when it holds a glob wildcard.
bool hasWildcard(const std::string &text) { return text.find_first_of("*?") != std::string::npos; }

// The file sets of one call: mostly one or two, held without allocating.
using FileSets = boost::container::small_vector<HADAFileSet *, 4>;

// Appends the files of sets, in order, that pass filter and accepts.
template <class Accept>
void collectFiles(const FileSets &sets, const HDDASrcFilter &filter, Accept accepts, HSTVector<HDDASrcFile *> &out) {
  // Nothing is deduplicated here: a file held by two of the sets is appended once for each.
  for (HADAFileSet *set : sets)
    set->forEachSrcFile(&filter, [&](HDDASrcFile *file) {
      if (file && accepts(file->getName()))
        out.push_back(file);
    });
}

class HTCPiGetFilesTask : public HTCITaskHelper<HTCPiGetFilesTask, null_tag> {
public:
  static const char *fullName() { return "korvane::get_files"; }
  std::string short_name(const std::string &) const override { return "get_files"; }
  const char *owner() const override { return "korvane-tools"; }
  int execute(Tcl_Interp *interp) override;

private:
  // The file sets to search; they belong to the project model.
  FileSets mSets;
};

int HTCPiGetFilesTask::execute(Tcl_Interp *interp) {
  const HTCPiListingHelpers::MatchOptions matching = HTCPiListingHelpers::MatchOptions::read(*this);
  const bool regexp = matching.regexp;
  const bool nocase = matching.nocase;
  const std::string &filter = matching.filter;
  const bool norecurse = get_value<bool>(*this, "norecurse");
  // Without -patterns the one pattern is the option's default, read as it
  // stands instead of made into a collection of the call's own.
  const bool givenPatterns = specified_option("patterns");
  // Declared outside the if because patterns below may refer to its container for the rest of the
  // run.
  Patterns given;
  if (givenPatterns)
    given = get_value<Patterns>(*this, "patterns");
  const HSTVector<std::string> &patterns = givenPatterns ? given.container() : HTCPiListingHelpers::starPattern();
  HPIKernel *kernel = get_value<HPIKernel *>(*this, "of_object");
  const bool host = get_value<bool>(*this, "host");

  // Needed before any option check below, so without an open project that error comes first, even
  // if -nocase is also misused.
  HPIProject *solution = HPIProjUtils::getCurrentProjectOrError();
  if (kernel && kernel->getFileSet())
    mSets.push_back(kernel->getFileSet());
  // The host set is only looked up, not created as add_files does, and a null one is skipped. With
  // both -of_object and -host, the kernel's files come before the host's.
  if (HADAFileSet *hostSet = host ? solution->getHostSrcSet() : nullptr)
    mSets.push_back(hostSet);
  HTCPiListingHelpers::checkNocase(regexp, nocase);

  SrcFiles result = SrcFiles::create();
  HADAFileMgr *fileMgr = solution->getFileMgr();
  // With neither -of_object nor -host, the search covers every file set of the project, disabled
  // ones included.
  if (mSets.empty()) {
    const std::vector<HADAFileSet *> all = HTCPiListingHelpers::allFileSets(fileMgr);
    mSets.assign(all.begin(), all.end());
  }
  HTCPiListingHelpers::Filter filterMatch(filter, interp, regexp, nocase);
  HSTVector<HDDASrcFile *> &found = result.container();
  for (const std::string &pattern : patterns) {
    // A regular expression counts as a pattern whatever its characters, so it is neither made
    // canonical nor retried as a base name. Without -regexp, "a*.cl" is a pattern while "a[1].cl"
    // is a plain name, since only "*" and "?" count as wildcards.
    const bool isPattern = regexp || hasWildcard(pattern);
    std::string text = pattern;
    if (!isPattern)
      HUTFile(pattern).getCanonicalName(text);
    // File names are compared with forward slashes, so "src\a*.cl" becomes "src/a*.cl". Regular
    // expressions are left alone because a backslash is an escape there. This has to come before
    // escapeGlob, or backslashes added as escapes would be turned into slashes too.
    if (!regexp)
      std::replace(text.begin(), text.end(), '\\', '/');
    // A plain name is a path, compared as written: glob characters in it
    // ("[", "]") are not wildcards.
    if (!isPattern)
      text = HTCTclPatternMatch::escapeGlob(text);
    const HTCTclPatternMatch matcher(text, regexp, nocase, interp);

    // Built afresh for each pattern because the base name search below may switch on composite
    // sources, which must not carry over to the next pattern's first search.
    HDDASrcFilter srcFilter;
    srcFilter.setExcludeDisabled(false);
    srcFilter.setExcludeDbData(true);
    srcFilter.setIsVisableFilter(true);

    HSTVector<HDDASrcFile *> matches;
    // Without -regexp the match ignores case, although -nocase is refused there; with -regexp,
    // case follows the -nocase flag given to the matcher.
    collectFiles(
        mSets, srcFilter,
        [&](const std::string &name) { return regexp ? matcher.match(name) : matcher.matchNoCase(name); }, matches);

    // A plain name without a folder part also finds files of that base name.
    if (matches.empty() && !isPattern && HUTFile(pattern).getName() == pattern) {
      // Composite sources are examined only in this second search, so -norecurse has no effect on
      // a pattern that already matched by full name.
      if (!norecurse)
        srcFilter.setExamineCompositeSrcs(true);
      // Compares base names without regard to case: "top.cl" finds both /p/src/top.cl and
      // /p/lib/Top.cl.
      collectFiles(
          mSets, srcFilter,
          [&](const std::string &name) { return HSTStringUtils::iequals(HUTFile(name).getName(), pattern); }, matches);
    }

    // Runs after the base name search, so a plain name whose full path matched but was then
    // filtered out is not retried by base name.
    filterMatch.apply(matches);

    // Judged after the filter, unlike in get_filesets, so a pattern emptied by -filter also warns.
    // It must stay ahead of the swap below, which leaves matches empty.
    if (matches.empty() && !task_manager::isQuietMode())
      ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Warning, "@59-1@%s", {pattern});
    // The first non-empty list is taken over by swapping instead of copying; later ones are
    // appended, and a file matched by two patterns appears twice.
    if (found.empty())
      found.swap(matches);
    else
      found.insert(found.end(), matches.begin(), matches.end());
  }
  // The files were written straight into the container through found, so the collection's Tcl list
  // is invalidated before the collection is returned.
  result.base()->invalidate_tcllist();
  return set_collection_result(interp, result);
}

class HTCPiGetFilesFactory : public HTCIFactoryHelper<HTCPiGetFilesTask> {};

void buildOptionTable() {
  options_description &table =
      HTCBeginOptionTable<HTCPiGetFilesTask>("Get a list of source files", "list of file objects");
  table.add_options();
  HTCPiListingHelpers::addMatchOptions<Value>(table);
  table.add_option("norecurse",
                   (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true")->marked(),
                   HTCTclTaskOptions::OptionDescription("Do not dive into sub-design files. If a sub-design file is "
                                                        "specified, do not dive into nested sub-design files.",
                                                        0));
  table.add_option("all", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"),
                   HTCTclTaskOptions::OptionDescription("Include all internal files.", 0));
  table.add_option("host", (new Value<bool>())->default_value(false, "false")->implicit_value(true, "true"),
                   HTCTclTaskOptions::OptionDescription("Get the host files only.", 0));
  // The null default means no kernel was named, which execute tests before asking for a file set.
  table.add_option("of_object", (new Value<HPIKernel *>())->default_value(nullptr, ""),
                   HTCTclTaskOptions::OptionDescription("Kernel that is associated with the files", 0));
  // The default list shown here is not read by execute, which uses the shared "*" pattern when the
  // option is not specified.
  table.add_option("patterns", HTCPiListingHelpers::newStarPatterns<List<Patterns>, Patterns>(),
                   HTCTclTaskOptions::OptionDescription("Match file names against patterns", 0));
  HTCPositional<HTCPiGetFilesTask>().add("patterns", 1);
}

} // namespace

void HTCPiFileMgmtInit::HTCPiGetFiles::init(Tcl_Interp *interp) {
  HTCRegisterFactory<HTCPiGetFilesFactory>(interp);
  HTCRegisterFilterProperties<HDDASrcFile *>();
  // The description can already be loaded when init runs again, as uninit takes away only the
  // factory; the table is then left as it is.
  if (!taskmgr::isTaskDescriptionLoaded(HTCPiGetFilesTask::fullName()))
    buildOptionTable();
}

void HTCPiFileMgmtInit::HTCPiGetFiles::uninit() { task_manager::unregisterFactory(HTCPiGetFilesTask::fullName()); }
