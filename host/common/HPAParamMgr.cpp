#include "HPAParamMgr.h"

#include "HEXError.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative char values.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Ignores case. On failure out is left untouched, which assign relies on.
bool parseBool(const std::string &text, bool &out) {
  const std::string t = lower(text);
  if (t == "1" || t == "true" || t == "yes" || t == "on") {
    out = true;
    return true;
  }
  if (t == "0" || t == "false" || t == "no" || t == "off") {
    out = false;
    return true;
  }
  return false;
}

bool parseInt(const std::string &text, int &out) {
  // strtol would give 0 for empty text without reporting an error.
  if (text.empty())
    return false;
  // strtol sets errno on overflow but does not clear it, so an old error would otherwise be taken
  // for a new one.
  errno = 0;
  char *end = nullptr;
  // Base 0 follows C notation: "0x10" is 16 and "010" is 8.
  long v = std::strtol(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX)
    return false;
  out = static_cast<int>(v);
  return true;
}

} // namespace

HPAParamMgr &HPAParamMgr::instance() {
  static HPAParamMgr mgr;
  return mgr;
}

HPAParamMgr::HPAParamMgr() {
  define("tcl.disableCollections", Type::Bool, "false");
  define("tcl.collectionResultDisplayLimit", Type::Int, "500");
  define("compiler.enableDremc", Type::Bool, "false");
  define("compiler.enableDremcRuns", Type::Bool, "false");
  define("compiler.preserveDremcTempProjectDir", Type::Bool, "false");
  define("kpq.enableVersionCheck", Type::Bool, "true");
  define("project.defaultLibrary", Type::String, "work");
  define("general.debug", Type::Bool, "false");
  // Seconds a host compile or a host program run may take; 0 for no limit.
  define("compiler.hostCompileTimeLimit", Type::Int, "600");
  define("verifier.timeLimit", Type::Int, "600");
  // Bytes of output a host compile's or a host program's log keeps; 0 for
  // no bound.
  define("compiler.hostCompileMaxLogBytes", Type::Int, "67108864");
  define("verifier.maxLogBytes", Type::Int, "67108864");
}

void HPAParamMgr::define(const std::string &name, Type type, const std::string &defaultValue) {
  // emplace keeps an existing entry, so defining a name twice leaves its type, default and current
  // value alone.
  auto done = params_.emplace(name, Param{type, defaultValue, defaultValue, false, false});
  if (done.second)
    assign(done.first->second, defaultValue);
}

void HPAParamMgr::assign(Param &p, const std::string &value) {
  p.value = value;
  // Cleared first, so text that is not a boolean leaves on false rather than at its previous
  // reading.
  p.on = false;
  p.isBool = parseBool(value, p.on);
}

bool HPAParamMgr::has(const std::string &name) const { return params_.count(name) != 0; }

const HPAParamMgr::Param &HPAParamMgr::find(std::string_view name) const {
  auto it = params_.find(name);
  if (it == params_.end())
    throw HEXError("Unknown parameter '" + std::string(name) + "'.");
  return it->second;
}

std::string HPAParamMgr::value(const std::string &name) const { return find(name).value; }

// Goes by the text, not the declared type: an Int setting holding "1" reads as true, while "600"
// throws.
bool HPAParamMgr::boolValue(std::string_view name) const {
  const Param &p = find(name);
  if (!p.isBool)
    throw HEXError("Parameter '" + std::string(name) + "' is not a boolean.");
  return p.on;
}

const bool &HPAParamMgr::boolRef(std::string_view name) const {
  // A Bool parameter only ever holds "true" or "false" once set, so its
  // cached reading is always the value's.
  const Param &p = find(name);
  // The type is checked too, since a String setting could later be given text that is no boolean.
  // The reference is to the field that assign updates, so a holder sees later changes without
  // another lookup.
  if (p.type != Type::Bool || !p.isBool)
    throw HEXError("Parameter '" + std::string(name) + "' is not a boolean.");
  return p.on;
}

// Parsed anew on each call; a String setting holding "42" is accepted as well.
int HPAParamMgr::intValue(const std::string &name) const {
  int i = 0;
  if (!parseInt(find(name).value, i))
    throw HEXError("Parameter '" + name + "' is not an integer.");
  return i;
}

// Checks come before assign, so a rejected value leaves the old one in force.
void HPAParamMgr::setValue(const std::string &name, const std::string &value) {
  auto it = params_.find(name);
  if (it == params_.end())
    throw HEXError("Unknown parameter '" + name + "'.");
  Param &p = it->second;
  switch (p.type) {
  case Type::Bool: {
    bool b = false;
    if (!parseBool(value, b))
      throw HEXError("Value '" + value + "' of parameter '" + name + "' is not a boolean.");
    // Stores one spelling: "YES" and "1" both become "true".
    assign(p, b ? "true" : "false");
    return;
  }
  case Type::Int: {
    int i = 0;
    if (!parseInt(value, i))
      throw HEXError("Value '" + value + "' of parameter '" + name + "' is not an integer.");
    // Stored in decimal, so "0x10" reads back as "16".
    assign(p, std::to_string(i));
    return;
  }
  case Type::String:
    assign(p, value);
    return;
  }
}

void HPAParamMgr::reset(const std::string &name) {
  auto it = params_.find(name);
  if (it == params_.end())
    throw HEXError("Unknown parameter '" + name + "'.");
  // Going through assign restores the cached boolean along with the text.
  assign(it->second, it->second.defaultValue);
}

void HPAParamMgr::resetAll() {
  for (auto &p : params_)
    assign(p.second, p.second.defaultValue);
}

std::vector<std::string> HPAParamMgr::names() const {
  std::vector<std::string> out;
  for (const auto &p : params_)
    out.push_back(p.first);
  return out;
}
