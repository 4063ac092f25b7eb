// The -help answer of the shell's own commands, laid out as the korvane
// commands lay out theirs.
#pragma once

#include <tcl.h>

#include <string>
#include <utility>
#include <vector>

struct HCPShellUsage {
  std::string name;
  std::string description;
  std::string syntax; // the words after the name, as "[-quiet] <name> <object>"
  std::string returns;
  std::vector<std::pair<std::string, std::string>> words; // each word with its meaning

  // The usage text.
  std::string text() const;
  // True when the command's first word is -help: the usage is then printed
  // on stdout and the result is empty. A -help further on is a value.
  bool answersHelp(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) const;
};

// The -quiet word of the property commands.
std::pair<std::string, std::string> quietWord();
