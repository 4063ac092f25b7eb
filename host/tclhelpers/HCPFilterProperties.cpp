/*
 * Maps each registered object type to its reader and answers property lookups through that table.
 */
#include "HCPFilterProperties.h"

#include "HTCErrors.h"

#include <map>
#include <typeindex>

namespace {

// Built on first use, so readers can be registered during static initialisation in whatever order.
std::map<std::type_index, HCPFilterProperties::Reader> &readers() {
  static std::map<std::type_index, HCPFilterProperties::Reader> table;
  return table;
}

} // namespace

void HCPFilterProperties::setReader(const std::type_info &type, Reader reader) {
  readers()[std::type_index(type)] = std::move(reader);
}

std::string HCPFilterProperties::read(const brx::tcltasks::tclany &object, const std::string &property) {
  std::string value;
  auto it = readers().find(std::type_index(object.type()));
  // A reader that returns false leads to the throw; the NAME fallback serves only types without a
  // reader.
  if (it != readers().end()) {
    if (it->second(object, property, value))
      return value;
  } else if (property == "NAME") {
    return object.to_string();
  }
  throw HTCErrors::command_failed("Filter expression: '" + object.to_string() + "' has no property '" + property + "'");
}
