// The tool's parameter store: named, typed parameters with defaults. Values
// are kept as text and read by type; setting a value checks it fits the
// parameter's type.
#pragma once

#include <map>
#include <string>
#include <vector>

class HPAParamMgr {
public:
  enum class Type { Bool, Int, String };

  static HPAParamMgr &instance();

  // Static forms, as the extension calls them.
  static bool getBool(const std::string &name) { return instance().boolValue(name); }
  static int getInt(const std::string &name) { return instance().intValue(name); }
  static std::string get(const std::string &name) { return instance().value(name); }
  static void set(const std::string &name, const std::string &value) {
    instance().setValue(name, value);
  }

  bool has(const std::string &name) const;
  // Throws HEXError for an unknown name or a value that does not fit.
  std::string value(const std::string &name) const;
  bool boolValue(const std::string &name) const;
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
  };
  const Param &find(const std::string &name) const;
  std::map<std::string, Param> params_;
};
