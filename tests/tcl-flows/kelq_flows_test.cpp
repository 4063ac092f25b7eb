// Test-only helpers for the build and run command tests: set a parameter,
// give the open solution a device and host_cflags through the model (no
// command sets them yet), and read back the messages sent since the last clear.

#include "ComMsgMgr.h"
#include "TclTestCommands.h"
#include "HPAParamMgr.h"
#include "HPIProjUtils.h"
#include "HPIProject.h"
#include "HVEXAPlatformUtils.h"

#include <tcl.h>

#include <exception>
#include <string>

namespace {

using kelqtest::fail;
using kelqtest::paramCmd;

// kelqflows::param_value NAME
int paramValueCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  if (objc != 2) {
    Tcl_WrongNumArgs(interp, 1, objv, "name");
    return TCL_ERROR;
  }
  try {
    Tcl_SetObjResult(interp, Tcl_NewStringObj(HPAParamMgr::get(Tcl_GetString(objv[1])).c_str(), -1));
  } catch (const std::exception &e) {
    return fail(interp, e.what());
  }
  return TCL_OK;
}

// kelqflows::set_device VBNV: the open solution's device, or none for {}.
int setDeviceCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  if (objc != 2) {
    Tcl_WrongNumArgs(interp, 1, objv, "vbnv");
    return TCL_ERROR;
  }
  try {
    const std::string vbnv = Tcl_GetString(objv[1]);
    HPLPlatform *platform = vbnv.empty() ? nullptr : HVEXAPlatformUtils::getPlatformByVBNV(vbnv);
    if (!vbnv.empty() && !platform)
      return fail(interp, "no device " + vbnv);
    HPIProjUtils::getCurrentProjectOrError()->setHwPlatform(platform);
  } catch (const std::exception &e) {
    return fail(interp, e.what());
  }
  return TCL_OK;
}

// kelqflows::set_host_cflags TEXT: the open solution's host_cflags.
int setHostCflagsCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  if (objc != 2) {
    Tcl_WrongNumArgs(interp, 1, objv, "text");
    return TCL_ERROR;
  }
  try {
    HPIProjUtils::getCurrentProjectOrError()->setHostCflags(Tcl_GetString(objv[1]));
  } catch (const std::exception &e) {
    return fail(interp, e.what());
  }
  return TCL_OK;
}

// kelqflows::messages: {id level args printed} of each message since the
// last kelqflows::clear, in order.
int messagesCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  if (objc != 1) {
    Tcl_WrongNumArgs(interp, 1, objv, "");
    return TCL_ERROR;
  }
  Tcl_Obj *list = Tcl_NewListObj(0, nullptr);
  for (const ComMsgMgr::Entry &e : ComMsgMgr::log()) {
    Tcl_Obj *args = Tcl_NewListObj(0, nullptr);
    for (const std::string &a : e.args)
      Tcl_ListObjAppendElement(nullptr, args, Tcl_NewStringObj(a.c_str(), static_cast<int>(a.size())));
    Tcl_Obj *entry[] = {Tcl_NewStringObj(e.id.c_str(), -1), Tcl_NewStringObj(ComMsgMgr::levelName(e.level), -1), args,
                        Tcl_NewBooleanObj(e.printed)};
    Tcl_ListObjAppendElement(nullptr, list, Tcl_NewListObj(4, entry));
  }
  Tcl_SetObjResult(interp, list);
  return TCL_OK;
}

int clearCmd(ClientData, Tcl_Interp *, int, Tcl_Obj *const[]) {
  ComMsgMgr::clearLog();
  return TCL_OK;
}

} // namespace

extern "C" int Kelq_flows_test_Init(Tcl_Interp *interp) {
  Tcl_CreateObjCommand(interp, "kelqflows::param", paramCmd, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "kelqflows::param_value", paramValueCmd, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "kelqflows::set_device", setDeviceCmd, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "kelqflows::set_host_cflags", setHostCflagsCmd, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "kelqflows::messages", messagesCmd, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "kelqflows::clear", clearCmd, nullptr, nullptr);
  return TCL_OK;
}
