#include "HCPShellUsage.h"

#include <cstring>
#include <sstream>

std::pair<std::string, std::string> quietWord() {
  return {"-quiet", "Hold back the command's messages; errors still fail the command"};
}

std::string HCPShellUsage::text() const {
  std::ostringstream out;
  out << name << "\n\n";
  out << "Description:\n" << description << "\n\n";
  out << "Syntax:\n" << name << (syntax.empty() ? "" : " ") << syntax << "\n\n";
  out << "Returns:\n" << returns << "\n\n";
  out << "Usage:\n";
  for (const auto &word : words)
    out << "  " << word.first << "\n      " << word.second << "\n";
  out << "\nCategories:\nTool shell\n";
  return out.str();
}

bool HCPShellUsage::answersHelp(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) const {
  if (objc < 2 || std::strcmp(Tcl_GetString(objv[1]), "-help") != 0)
    return false;
  const std::string usage = text();
  if (Tcl_Channel out = Tcl_GetStdChannel(TCL_STDOUT)) {
    Tcl_WriteChars(out, usage.data(), static_cast<int>(usage.size()));
    Tcl_Flush(out);
  }
  Tcl_ResetResult(interp);
  return true;
}
