// The tool's parameter store: named, typed parameters with defaults. Values
// are kept as text and read by type; setting a value checks it fits the
// parameter's type.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class HPAParamMgr {
public:
  enum class Type { Bool, Int, String };

  static HPAParamMgr &instance();

  // Static forms, as the extension calls them.
  static bool getBool(std::string_view name) { return instance().boolValue(name); }
  static int getInt(const std::string &name) { return instance().intValue(name); }
  static std::string get(const std::string &name) { return instance().value(name); }
  static void set(const std::string &name, const std::string &value) { instance().setValue(name, value); }

  bool has(const std::string &name) const;
  // Throws HEXError for an unknown name or a value that does not fit.
  std::string value(const std::string &name) const;
  bool boolValue(std::string_view name) const;
  // The live value of a parameter of type Bool, for readers on a hot path:
  // it follows every later set or reset. Throws HEXError for another name.
  const bool &boolRef(std::string_view name) const;
  int intValue(const std::string &name) const;
  void setValue(const std::string &name, const std::string &value);
  void reset(const std::string &name);
  void resetAll();
  std::vector<std::string> names() const;

  // Registers a further parameter; a known name keeps its definition.
  void define(const std::string &name, Type type, const std::string &defaultValue);

private:
  HPAParamMgr();
  struct Param {
    Type type;
    std::string defaultValue;
    std::string value;
    // The value read as a boolean, kept so that reads need not parse it.
    bool isBool = false;
    bool on = false;
  };
  const Param &find(std::string_view name) const;
  static void assign(Param &p, const std::string &value);
  // Looked up by any text without making a string of it (read on every
  // command's result).
  std::map<std::string, Param, std::less<>> params_;
};
