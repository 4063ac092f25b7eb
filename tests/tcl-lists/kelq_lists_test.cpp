// Test-only helpers for the listing-command tests: set a parameter, count
// the messages sent with an id (also those kept from Tcl's output in quiet
// mode), and show a Tcl value's object type.

#include "ComMsgMgr.h"
#include "TclTestCommands.h"
#include "HPAParamMgr.h"

#include <tcl.h>

#include <exception>
#include <string>

namespace {

using kelqtest::paramCmd;

// kelqlists::messages ID: how many messages with that id were sent.
int messagesCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  if (objc != 2) {
    Tcl_WrongNumArgs(interp, 1, objv, "id");
    return TCL_ERROR;
  }
  Tcl_SetObjResult(interp, Tcl_NewWideIntObj(static_cast<Tcl_WideInt>(ComMsgMgr::count(Tcl_GetString(objv[1])))));
  return TCL_OK;
}

// kelqlists::type VALUE: the name of the value's Tcl object type.
int typeCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  if (objc != 2) {
    Tcl_WrongNumArgs(interp, 1, objv, "value");
    return TCL_ERROR;
  }
  Tcl_SetObjResult(interp, Tcl_NewStringObj(objv[1]->typePtr ? objv[1]->typePtr->name : "", -1));
  return TCL_OK;
}

// kelqlists::same A B: whether both words are one Tcl object.
int sameCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  if (objc != 3) {
    Tcl_WrongNumArgs(interp, 1, objv, "a b");
    return TCL_ERROR;
  }
  Tcl_SetObjResult(interp, Tcl_NewBooleanObj(objv[1] == objv[2]));
  return TCL_OK;
}

} // namespace

extern "C" int Kelq_lists_test_Init(Tcl_Interp *interp) {
  Tcl_CreateObjCommand(interp, "kelqlists::param", paramCmd, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "kelqlists::messages", messagesCmd, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "kelqlists::type", typeCmd, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "kelqlists::same", sameCmd, nullptr, nullptr);
  return TCL_OK;
}
