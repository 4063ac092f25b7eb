#include "task_options_base.h"

#include "ComMsgMgr.h"
#include "HTCErrors.h"
#include "task_manager.h"
#include "tcl_globals.h"
#include "usage_text.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/container/small_vector.hpp>
#include <boost/core/demangle.hpp>
#include <boost/program_options/errors.hpp>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

namespace brx {
namespace tcltasks {

namespace detail {
Tcl_Interp *tcl_globals::interp = nullptr;
Tcl_Obj *tcl_globals::current = nullptr;
} // namespace detail

namespace {

using detail::tcl_globals;

// Keeps the parser globals of an outer call intact across a nested one and
// never leaves pointers to this call's words behind.
class GlobalsScope {
public:
  explicit GlobalsScope(Tcl_Interp *interp) : interp_(tcl_globals::interp), current_(tcl_globals::current) {
    tcl_globals::interp = interp;
    tcl_globals::current = nullptr;
  }
  ~GlobalsScope() {
    tcl_globals::interp = interp_;
    tcl_globals::current = current_;
  }

private:
  Tcl_Interp *interp_;
  Tcl_Obj *current_;
};

// "-name" is an option word; "-", "-1" and "-.5" are plain words.
bool isOptionText(const char *text) {
  return text[0] == '-' && (std::isalpha(static_cast<unsigned char>(text[1])) || text[1] == '_');
}

bool isOptionWord(Tcl_Obj *word) { return may_start_with_dash(word) && isOptionText(Tcl_GetString(word)); }

// The text of a word for Boost's token list. Value semantics read the word's
// object itself (tcl_globals::current), so a word without a string form is
// not given one here.
std::string tokenText(Tcl_Obj *word) { return word->bytes ? std::string(word->bytes, word->length) : std::string(); }

} // namespace

// A list without a string form has one only when asked for, and building it
// costs as much as the list is long. Such a list can spell an option word
// only when its first element starts with "-"; any other needs no text.
bool may_start_with_dash(Tcl_Obj *word) {
  static const Tcl_ObjType *listType = Tcl_GetObjType("list");
  if (word->bytes || word->typePtr != listType)
    return true;
  Tcl_Obj *first = nullptr;
  if (Tcl_ListObjIndex(nullptr, word, 0, &first) != TCL_OK || !first)
    return false; // the empty list is the empty text
  return may_start_with_dash(first) && Tcl_GetString(first)[0] == '-';
}

std::string task_options_base::long_help_path(Tcl_Interp *, const std::string &) { return {}; }

int task_options_base::fail(Tcl_Interp *interp, const std::string &text) {
  Tcl_SetObjResult(interp, Tcl_NewStringObj(text.c_str(), -1));
  return TCL_ERROR;
}

void task_options_base::parseOccurrence(std::size_t k, const options_description::option &opt, Tcl_Obj *word) {
  Slot &slot = slots_[k];
  if (slot.specified && slot.value.empty() && slot.shared) {
    // A switch given again: the semantic sees the value of the first time.
    slot.value = *slot.shared;
  } else if (!word && !slot.specified) {
    // A switch's value is the semantic's own, read in place.
    if (const boost::any *fixed = opt.semantic->shared_implicit()) {
      slot.shared = fixed;
      slot.defaulted = true;
      slot.specified = true;
      return;
    }
  }
  boost::any &store = slot.value;
  tcl_globals::current = word;
  if (!opt.semantic->parse_word(store, word)) {
    // The token list reuses the storage of the call before; a nested call
    // (a conversion may run a command) finds none spare and makes its own.
    thread_local std::vector<std::string> spare;
    std::vector<std::string> tokens;
    tokens.swap(spare);
    struct GiveBack {
      std::vector<std::string> &tokens;
      ~GiveBack() {
        tokens.clear();
        if (spare.capacity() < tokens.capacity())
          spare.swap(tokens);
      }
    } giveBack{tokens};
    if (word)
      tokens.push_back(tokenText(word));
    try {
      opt.boost_semantic->parse(store, tokens, true);
    } catch (const boost::program_options::error &e) {
      tcl_globals::current = nullptr;
      throw HTCErrors::invalid_option_value("Invalid use of option '-" + opt.name + "': " + e.what() + ".");
    }
  }
  tcl_globals::current = nullptr;
  slot.specified = true;
}

int task_options_base::parse_options(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  const options_description &table = options();
  table_ = &table;
  slots_.assign(table.options().size(), Slot());
  quiet_ = false;
  const positional_options_description &pos = positional();
  GlobalsScope scope(interp);
  auto cmd = [this] {
    if (staticName_ && *staticName_)
      return std::string(staticName_);
    return commandName_.empty() || staticName_ ? std::string("command") : commandName_;
  };

  bool quiet = false;
  boost::container::small_vector<Tcl_Obj *, 8> plain;
  for (int i = 1; i < objc; ++i) {
    if (!isOptionWord(objv[i])) {
      plain.push_back(objv[i]);
      continue;
    }
    // An option word has its text already (isOptionWord read it).
    const char *text = objv[i]->bytes;
    const std::string_view name(text + 1, static_cast<std::size_t>(objv[i]->length - 1));
    const int k = table.index_of(name);
    if (k < 0 && same_option_name(name, "quiet")) {
      quiet = true;
      continue;
    }
    if (k < 0)
      return fail(interp, "Unknown option '" + std::string(text) + "' of '" + cmd() + "'. Type '" + cmd() +
                              " -help' for its options.");
    const options_description::option &opt = *table.options()[static_cast<std::size_t>(k)];
    Tcl_Obj *value = nullptr;
    if (opt.boost_semantic->min_tokens() > 0) {
      if (i + 1 >= objc)
        return fail(interp, "Missing value for option '-" + std::string(name) + "' of '" + cmd() + "'.");
      value = objv[++i];
    }
    parseOccurrence(static_cast<std::size_t>(k), opt, value);
  }

  if (!plain.empty()) {
    const unsigned maxPlain = pos.max_total_count();
    for (std::size_t j = 0; j < plain.size(); ++j) {
      if (j >= maxPlain)
        return fail(interp, "Unexpected argument '" + std::string(Tcl_GetString(plain[j])) + "' of '" + cmd() +
                                "'. Type '" + cmd() + " -help' for its options.");
      const std::string &name = pos.name_for_position(static_cast<unsigned>(j));
      const int k = table.index_of(name);
      if (k < 0)
        return fail(interp, "Positional option '" + name + "' of '" + cmd() + "' is not in its option table.");
      parseOccurrence(static_cast<std::size_t>(k), *table.options()[static_cast<std::size_t>(k)], plain[j]);
    }
  }

  if (!table.has_quiet()) {
    quiet_ = quiet;
    if (quiet)
      task_manager::setQuietMode(true);
  }
  return TCL_OK;
}

const boost::any *task_options_base::get_option_value(std::string_view name) const {
  const int k = slotOf(name);
  if (k < 0) {
    // The framework's own -quiet, stored once a call was parsed.
    static const boost::any quietOn = true, quietOff = false;
    if (table_ && name == "quiet")
      return quiet_ ? &quietOn : &quietOff;
    return nullptr;
  }
  Slot &slot = slots_[static_cast<std::size_t>(k)];
  if (slot.value.empty() && !slot.defaulted) {
    slot.defaulted = true;
    const options_description::option &opt = *table_->options()[static_cast<std::size_t>(k)];
    slot.shared = opt.semantic ? opt.semantic->shared_default() : nullptr;
    if (!slot.shared && !opt.boost_semantic->apply_default(slot.value))
      slot.value = boost::any();
  }
  if (!slot.value.empty())
    return &slot.value;
  return slot.shared;
}

bool task_options_base::specified_option(std::string_view name) const {
  const int k = slotOf(name);
  if (k < 0)
    return name == "quiet" && quiet_;
  return slots_[static_cast<std::size_t>(k)].specified;
}

void task_options_base::bad_cast(std::string_view name, const boost::any *stored, const char *expectedType,
                                 const task_options_base &) {
  if (!stored || stored->empty())
    return;
  throw HTCErrors::type_error("Option '-" + std::string(name) + "' holds a value of type '" +
                              boost::core::demangle(stored->type().name()) + "', not of type '" +
                              boost::core::demangle(expectedType) + "'.");
}

void task_options_base::errorDoubleInit(const std::string &fullName) {
  ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Warning, "@13-1@%s", {fullName});
}

std::string task_options_base::help(Tcl_Interp *, const std::string &fullName, const std::string &) {
  const options_description &table = options();
  const positional_options_description &pos = positional();
  std::set<std::string> positionalNames;
  for (unsigned k = 0; k < pos.max_total_count() && k < 64; ++k)
    positionalNames.insert(pos.name_for_position(k));

  usage_text usage;
  usage.name = fullName;
  usage.description = table.description();
  std::ostringstream syntax;
  syntax << fullName;
  for (const auto &opt : table.options()) {
    const auto *sem = opt->boost_semantic;
    std::string word = "-" + opt->name;
    if (sem->max_tokens() > 0)
      word += " <arg>";
    if (positionalNames.count(opt->name))
      word = "[" + word + "] | <" + opt->name + ">";
    syntax << " [" << word << "]";
  }
  syntax << " [-quiet]";
  usage.syntax = syntax.str();
  usage.returns = table.return_text();
  for (const auto &opt : table.options())
    usage.words.emplace_back("-" + opt->name + " " + opt->boost_semantic->name(), opt->record.help);
  usage.words.push_back(quiet_word());
  usage.category = category();
  return usage.text();
}

bool ResolveBool(bool &out, const std::string &text) {
  const std::string t = boost::algorithm::to_lower_copy(text);
  if (t == "enable" || t == "enabled" || t == "y") {
    out = true;
    return true;
  }
  if (t == "disable" || t == "disabled" || t == "n") {
    out = false;
    return true;
  }
  return false;
}

} // namespace tcltasks
} // namespace brx
