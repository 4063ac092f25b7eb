#include "HCPShellUsage.h"

#include "usage_text.h"

#include <cstring>

std::pair<std::string, std::string> quietWord() { return brx::tcltasks::quiet_word(); }

std::string HCPShellUsage::text() const {
  brx::tcltasks::usage_text usage{name, description, name, returns, words, "Tool shell"};
  if (!syntax.empty())
    usage.syntax += " " + syntax;
  return usage.text();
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
