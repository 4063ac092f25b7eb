#include "task_options_base.h"

#include "ComMsgMgr.h"
#include "HTCErrors.h"
#include "task_manager.h"
#include "tcl_globals.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/core/demangle.hpp>
#include <boost/program_options/errors.hpp>

#include <cctype>
#include <sstream>

namespace brx {
namespace tcltasks {

namespace detail {
std::map<std::string, Tcl_Obj *> tcl_globals::objv;
Tcl_Interp *tcl_globals::interp = nullptr;
Tcl_Obj *tcl_globals::current = nullptr;

Tcl_Obj *tcl_globals::lookup(const std::string &text) {
  if (current && text == Tcl_GetString(current))
    return current;
  auto it = objv.find(text);
  return it == objv.end() ? nullptr : it->second;
}
} // namespace detail

namespace {

using detail::tcl_globals;

// Keeps the parser globals of an outer call intact across a nested one and
// never leaves pointers to this call's words behind.
class GlobalsScope {
public:
  explicit GlobalsScope(Tcl_Interp *interp)
      : objv_(std::move(tcl_globals::objv)), interp_(tcl_globals::interp),
        current_(tcl_globals::current) {
    tcl_globals::objv.clear();
    tcl_globals::interp = interp;
    tcl_globals::current = nullptr;
  }
  ~GlobalsScope() {
    tcl_globals::objv = std::move(objv_);
    tcl_globals::interp = interp_;
    tcl_globals::current = current_;
  }

private:
  std::map<std::string, Tcl_Obj *> objv_;
  Tcl_Interp *interp_;
  Tcl_Obj *current_;
};

// "-name" is an option word; "-", "-1" and "-.5" are plain words.
bool isOptionWord(const char *text) {
  return text[0] == '-' && (std::isalpha(static_cast<unsigned char>(text[1])) || text[1] == '_');
}

} // namespace

std::string task_options_base::long_help_path(Tcl_Interp *, const std::string &) { return {}; }

int task_options_base::fail(Tcl_Interp *interp, const std::string &text) {
  Tcl_SetObjResult(interp, Tcl_NewStringObj(text.c_str(), -1));
  return TCL_ERROR;
}

void task_options_base::parseOccurrence(const options_description::option &opt, Tcl_Obj *word) {
  std::vector<std::string> tokens;
  tcl_globals::current = word;
  if (word) {
    tokens.emplace_back(Tcl_GetString(word));
    tcl_globals::objv[tokens.back()] = word;
  }
  boost::any &store = values_[opt.name];
  try {
    opt.boost_semantic->parse(store, tokens, true);
  } catch (const boost::program_options::error &e) {
    tcl_globals::current = nullptr;
    throw HTCErrors::invalid_option_value(
        "Invalid use of option '-" + opt.name + "': " + e.what() + ".");
  }
  tcl_globals::current = nullptr;
  specified_.insert(opt.name);
}

int task_options_base::parse_options(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  values_.clear();
  specified_.clear();
  const options_description &table = options();
  const positional_options_description &pos = positional();
  const std::string cmd = commandName_.empty() ? std::string("command") : commandName_;
  GlobalsScope scope(interp);
  for (int i = 1; i < objc; ++i)
    tcl_globals::objv.emplace(Tcl_GetString(objv[i]), objv[i]);

  bool quiet = false;
  std::vector<Tcl_Obj *> plain;
  for (int i = 1; i < objc; ++i) {
    const char *text = Tcl_GetString(objv[i]);
    if (!isOptionWord(text)) {
      plain.push_back(objv[i]);
      continue;
    }
    const std::string name(text + 1);
    const options_description::option *opt = table.find(name);
    if (!opt && name == "quiet") {
      quiet = true;
      continue;
    }
    if (!opt)
      return fail(interp, "Unknown option '" + std::string(text) + "' of '" + cmd +
                              "'. Type '" + cmd + " -help' for its options.");
    Tcl_Obj *value = nullptr;
    if (opt->boost_semantic->min_tokens() > 0) {
      if (i + 1 >= objc)
        return fail(interp, "Missing value for option '-" + name + "' of '" + cmd + "'.");
      value = objv[++i];
    }
    parseOccurrence(*opt, value);
  }

  const unsigned maxPlain = pos.max_total_count();
  for (std::size_t k = 0; k < plain.size(); ++k) {
    if (k >= maxPlain)
      return fail(interp, "Unexpected argument '" + std::string(Tcl_GetString(plain[k])) +
                              "' of '" + cmd + "'. Type '" + cmd + " -help' for its options.");
    const std::string &name = pos.name_for_position(static_cast<unsigned>(k));
    const options_description::option *opt = table.find(name);
    if (!opt)
      return fail(interp, "Positional option '" + name + "' of '" + cmd +
                              "' is not in its option table.");
    parseOccurrence(*opt, plain[k]);
  }

  for (const auto &opt : table.options()) {
    auto it = values_.find(opt->name);
    if (it != values_.end() && !it->second.empty())
      continue;
    boost::any &store = values_[opt->name];
    if (!opt->boost_semantic->apply_default(store))
      values_.erase(opt->name);
  }
  if (!table.find("quiet")) {
    values_["quiet"] = quiet;
    if (quiet) {
      specified_.insert("quiet");
      task_manager::setQuietMode(true);
    }
  }
  return TCL_OK;
}

const boost::any *task_options_base::get_option_value(const std::string &name) const {
  auto it = values_.find(name);
  if (it == values_.end() || it->second.empty())
    return nullptr;
  return &it->second;
}

bool task_options_base::specified_option(const std::string &name) const {
  return specified_.count(name) != 0;
}

void task_options_base::bad_cast(const std::string &name, const boost::any *stored,
                                 const char *expectedType, const task_options_base &) {
  if (!stored || stored->empty())
    return;
  throw HTCErrors::type_error("Option '-" + name + "' holds a value of type '" +
                              boost::core::demangle(stored->type().name()) +
                              "', not of type '" + boost::core::demangle(expectedType) + "'.");
}

void task_options_base::errorDoubleInit(const std::string &fullName) {
  ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Warning, "@13-1@%s", {fullName});
}

std::string task_options_base::help(Tcl_Interp *, const std::string &fullName,
                                    const std::string &) {
  const options_description &table = options();
  const positional_options_description &pos = positional();
  std::set<std::string> positionalNames;
  for (unsigned k = 0; k < pos.max_total_count() && k < 64; ++k)
    positionalNames.insert(pos.name_for_position(k));

  std::ostringstream out;
  out << fullName << "\n\n";
  out << "Description:\n" << table.description() << "\n\n";
  out << "Syntax:\n" << fullName;
  for (const auto &opt : table.options()) {
    const auto *sem = opt->boost_semantic;
    std::string word = "-" + opt->name;
    if (sem->max_tokens() > 0)
      word += " <arg>";
    if (positionalNames.count(opt->name))
      word = "[" + word + "] | <" + opt->name + ">";
    out << " [" << word << "]";
  }
  out << " [-quiet]\n\n";
  if (!table.return_text().empty())
    out << "Returns:\n" << table.return_text() << "\n\n";
  out << "Usage:\n";
  for (const auto &opt : table.options()) {
    out << "  -" << opt->name << " " << opt->boost_semantic->name() << "\n";
    out << "      " << opt->record.help << "\n";
  }
  out << "  -quiet\n      Hold back the command's messages; errors still fail the command\n";
  const std::string cat = category();
  if (!cat.empty())
    out << "\nCategories:\n" << cat << "\n";
  return out.str();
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
