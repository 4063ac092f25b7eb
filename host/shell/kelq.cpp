// kelq: the tool shell. Starts a Tcl interpreter, installs the host's own
// commands, loads kelq_pic_tasks and runs a script (with its arguments in
// argv) or an interactive prompt.
#include "HCPPropertyCommands.h"
#include "HCPShellUsage.h"
#include "HPAParamMgr.h"
#include "HSHSignals.h"

#include <tcl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#ifndef KELQ_PIC_TASKS_PATH
#error "KELQ_PIC_TASKS_PATH must name the built kelq_pic_tasks library"
#endif

namespace {

// Leaves the text as the interpreter's result and returns TCL_ERROR, so a command can report and
// end in one statement: return fail(interp, text).
int fail(Tcl_Interp *interp, const std::string &text) {
  Tcl_SetObjResult(interp, Tcl_NewStringObj(text.c_str(), -1));
  return TCL_ERROR;
}

// The name word of the parameter commands, with every name the store knows.
std::pair<std::string, std::string> paramNameWord() {
  std::string names;
  for (const std::string &name : HPAParamMgr::instance().names())
    names += (names.empty() ? "" : ", ") + name;
  return {"<name>", "Parameter name: " + names + " (the README gives each one's default and meaning)"};
}

const HCPShellUsage &setParamUsage() {
  static const HCPShellUsage usage{
      "set_param",
      "Set a parameter of the tool",
      "<name> <value>",
      "the parameter's new value",
      {paramNameWord(), {"<value>", "The new value; a boolean takes 1, 0, true, false, yes, no, on or off"}}};
  return usage;
}

const HCPShellUsage &getParamUsage() {
  static const HCPShellUsage usage{
      "get_param", "Get a parameter of the tool", "<name>", "the parameter's value", {paramNameWord()}};
  return usage;
}

// set_param NAME VALUE
int setParamCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  if (setParamUsage().answersHelp(interp, objc, objv))
    return TCL_OK;
  if (objc != 3) {
    Tcl_WrongNumArgs(interp, 1, objv, "name value");
    return TCL_ERROR;
  }
  try {
    HPAParamMgr::set(Tcl_GetString(objv[1]), Tcl_GetString(objv[2]));
    Tcl_SetObjResult(interp, Tcl_NewStringObj(HPAParamMgr::get(Tcl_GetString(objv[1])).c_str(), -1));
    return TCL_OK;
  } catch (const std::exception &e) {
    return fail(interp, e.what());
  } catch (...) {
    return fail(interp, "set_param failed");
  }
}

// get_param NAME
int getParamCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  if (getParamUsage().answersHelp(interp, objc, objv))
    return TCL_OK;
  if (objc != 2) {
    Tcl_WrongNumArgs(interp, 1, objv, "name");
    return TCL_ERROR;
  }
  try {
    Tcl_SetObjResult(interp, Tcl_NewStringObj(HPAParamMgr::get(Tcl_GetString(objv[1])).c_str(), -1));
    return TCL_OK;
  } catch (const std::exception &e) {
    return fail(interp, e.what());
  } catch (...) {
    return fail(interp, "get_param failed");
  }
}

int appInit(Tcl_Interp *interp) {
  if (Tcl_Init(interp) != TCL_OK)
    return TCL_ERROR;
  Tcl_CreateObjCommand(interp, "set_param", setParamCmd, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "get_param", getParamCmd, nullptr, nullptr);
  HCPPropertyCommands::install(interp);
  // The library path is fixed at build time; KELQ_PIC_TASKS_LIB points the
  // shell at another build of it.
  const char *override = std::getenv("KELQ_PIC_TASKS_LIB");
  std::string lib = override && *override ? override : KELQ_PIC_TASKS_PATH;
  Tcl_Obj *cmd = Tcl_NewListObj(0, nullptr);
  Tcl_IncrRefCount(cmd);
  Tcl_ListObjAppendElement(interp, cmd, Tcl_NewStringObj("load", -1));
  Tcl_ListObjAppendElement(interp, cmd, Tcl_NewStringObj(lib.c_str(), -1));
  int status = Tcl_EvalObjEx(interp, cmd, TCL_EVAL_GLOBAL);
  Tcl_DecrRefCount(cmd);
  if (status != TCL_OK)
    return TCL_ERROR;
  Tcl_SetVar(interp, "tcl_rcFileName", "~/.kelqrc", TCL_GLOBAL_ONLY);
  // Tcl sets tcl_interactive before this runs: true only for a prompt.
  const char *interactive = Tcl_GetVar(interp, "tcl_interactive", TCL_GLOBAL_ONLY);
  Tcl_Channel out = Tcl_GetStdChannel(TCL_STDOUT);
  if (out && interactive && std::strcmp(interactive, "1") == 0) {
    const std::string banner = std::string("kelq, the tool shell (Tcl ") +
                               Tcl_GetVar(interp, "tcl_patchLevel", TCL_GLOBAL_ONLY) +
                               ") with the korvane commands.\n"
                               "Type korvane::help for the commands, COMMAND -help for one of them, exit to leave.\n"
                               "The shell's own commands: set_param get_param get_property set_property\n"
                               "reset_property list_property undo redo.\n"
                               "To run foreach over the objects a listing returns, set_param "
                               "tcl.disableCollections 1 first.\n";
    Tcl_WriteChars(out, banner.c_str(), -1);
    Tcl_Flush(out);
  }
  return TCL_OK;
}

const char kUsage[] = "Usage: kelq [SCRIPT [ARG...]]\n"
                      "       kelq --help | -h\n"
                      "\n"
                      "The tool shell: a Tcl interpreter with the korvane:: and korvane::debug::\n"
                      "commands of kelq_pic_tasks loaded, and commands of its own:\n"
                      "  set_param <name> <value>, get_param <name>      the tool's parameters\n"
                      "  get_property [-quiet] <name> <object>           properties of objects\n"
                      "  set_property [-quiet] <name> <value> <objects>\n"
                      "  reset_property [-quiet] <name> <objects>\n"
                      "  list_property [-quiet] <object>                 visible properties only\n"
                      "  undo [-quiet], redo [-quiet]                    the last property change\n"
                      "Each of them takes -help.\n"
                      "\n"
                      "  SCRIPT ARG...   runs the Tcl script SCRIPT with the ARGs in argv and ends;\n"
                      "                  a Tcl error ends the shell with exit status 1.\n"
                      "  (no SCRIPT)     opens a prompt; ~/.kelqrc is read first when it exists.\n"
                      "  -h, --help      shows this text.\n"
                      "\n"
                      "KELQ_PIC_TASKS_LIB names another build of kelq_pic_tasks to load.\n"
                      "In the shell, korvane::help lists the commands; each takes -help.\n"
                      "\n"
                      "A listing command returns a collection, which foreach turns into plain texts;\n"
                      "after set_param tcl.disableCollections 1 it returns a list of objects instead:\n"
                      "  set_param tcl.disableCollections 1\n"
                      "  foreach cu [korvane::get_compute_units -of_object $bin] {\n"
                      "    puts [get_property name $cu]\n"
                      "  }\n";

} // namespace

int main(int argc, char **argv) {
  // Options come before the script; the script's own words are its argv.
  if (argc > 1 && argv[1][0] == '-') {
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    std::fprintf(stderr, "kelq: unknown option '%s'\n\n%s", argv[1], kUsage);
    return 2;
  }
  HSHSignals::endRunningProgramOnExit();
  Tcl_Main(argc, argv, appInit);
  return 0;
}
