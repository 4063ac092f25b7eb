// The options of the commands that take a device either as one VBNV string
// (-vbnv) or by its parts (-vendor, -board, -name, -version): the option
// rows, the values read back, and the refusal of the two forms mixed.
#pragma once

#include "HTCErrors.h"
#include "HTCTclTaskOptions.h"
#include "options_description.h"
#include "task_options_base.h"

#include <initializer_list>
#include <string>

// The five texts in the order the commands read them.
struct HTCDeviceOptions {
  std::string vbnv, vendor, board, name, version;

  static HTCDeviceOptions read(const brx::tcltasks::task_options_base &task) {
    using brx::tcltasks::task_options_base;
    return {task_options_base::get_value<std::string>(task, "vbnv"),
            task_options_base::get_value<std::string>(task, "vendor"),
            task_options_base::get_value<std::string>(task, "board"),
            task_options_base::get_value<std::string>(task, "name"),
            task_options_base::get_value<std::string>(task, "version")};
  }

  // The choice as one text: a non-empty -vbnv as it is, else the parts
  // joined by colons, empty ones kept in place.
  std::string choice() const { return !vbnv.empty() ? vbnv : vendor + ":" + board + ":" + name + ":" + version; }
};

// Adds the rows -vendor, -board, -name, -version and -vbnv, each a text with
// the empty default, parsed by the command's own Value semantic.
template <template <class> class Value> void HTCAddDeviceOptions(brx::tcltasks::options_description &table) {
  using HTCTclTaskOptions::OptionDescription;
  table.add_option("vendor", (new Value<std::string>())->default_value("", ""),
                   OptionDescription("Device vendor (cannot be used with -vbnv)", 0));
  table.add_option("board", (new Value<std::string>())->default_value("", ""),
                   OptionDescription("Device board (cannot be used with -vbnv)", 0));
  table.add_option("name", (new Value<std::string>())->default_value("", ""),
                   OptionDescription("Device name (cannot be used with -vbnv)", 0));
  table.add_option("version", (new Value<std::string>())->default_value("", ""),
                   OptionDescription("Device version (cannot be used with -vbnv)", 0));
  table.add_option("vbnv", (new Value<std::string>())->default_value("", ""),
                   OptionDescription("Device VBNV (cannot be used with -vendor, -board, -name, or -version)", 0));
}

// Refuses -vbnv given beside one of the parts, tested in the command's own
// order; the text names the command as its users know it.
inline void HTCRefuseVbnvWithParts(const brx::tcltasks::task_options_base &task, const std::string &command,
                                   std::initializer_list<const char *> parts) {
  if (!task.specified_option("vbnv"))
    return;
  for (const char *part : parts)
    if (task.specified_option(part))
      throw HTCErrors::command_failed("The " + command + " command can only be used with '-vbnv' or '-" + part +
                                      "', but not both.");
}
