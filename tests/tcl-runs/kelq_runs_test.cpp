// Test-only helpers for the run tests: make and step runs through the run
// model as the build flows will, save the solution, set a parameter and
// read back the messages sent with an id.

#include "ComMsgMgr.h"
#include "HPAParamMgr.h"
#include "HPIClBinary.h"
#include "HPIClBinaryMgr.h"
#include "HPIDremcRuns.h"
#include "HPIExpRun.h"
#include "HPIKernel.h"
#include "HPIKernelMgr.h"
#include "HPIProjRunMgr.h"
#include "HPIProjUtils.h"
#include "HPIProject.h"
#include "HPIProjectMgr.h"
#include "HVEXAPlatformUtils.h"

#include <tcl.h>

#include <exception>
#include <stdexcept>
#include <string>

namespace {

using Body = std::string (*)(int objc, Tcl_Obj *const objv[]);

std::string arg(int objc, Tcl_Obj *const objv[], int i, const char *usage) {
  if (i >= objc)
    throw std::runtime_error(std::string("usage: ") + Tcl_GetString(objv[0]) + " " + usage);
  return Tcl_GetString(objv[i]);
}

HPIProject *project() { return HPIProjUtils::getCurrentProjectOrError(); }

// kelqruns::host: the host run's name.
std::string hostCmd(int, Tcl_Obj *const[]) { return HPIDremcRuns::updateHostRun(*project())->getName(); }

// kelqruns::kernel KERNEL FLOW: the kernel's compile run's name.
std::string kernelCmd(int objc, Tcl_Obj *const objv[]) {
  const char *usage = "kernel flow";
  HPIKernel *k = project()->getKernelMgr()->getKernel(arg(objc, objv, 1, usage));
  if (!k)
    throw std::runtime_error("no such kernel");
  return HPIDremcRuns::updateKernelRun(*k, arg(objc, objv, 2, usage))->getName();
}

// kelqruns::link BINARY FLOW: the binary's link run's name.
std::string linkCmd(int objc, Tcl_Obj *const objv[]) {
  const char *usage = "binary flow";
  HPIClBinary *b = project()->getClBinaryMgr()->getClBinary(arg(objc, objv, 1, usage));
  if (!b)
    throw std::runtime_error("no such binary");
  return HPIDremcRuns::updateLinkRun(*b, arg(objc, objv, 2, usage))->getName();
}

// kelqruns::step RUN queued|running|completed|failed
std::string stepCmd(int objc, Tcl_Obj *const objv[]) {
  const char *usage = "run queued|running|completed|failed";
  HPIExpRun *run = project()->getRunMgr()->getRun(arg(objc, objv, 1, usage));
  if (!run)
    throw std::runtime_error("no such run");
  const std::string step = arg(objc, objv, 2, usage);
  if (step == "queued")
    run->setQueued();
  else if (step == "running")
    run->setRunning();
  else if (step == "completed" || step == "failed")
    run->setFinished(step == "completed");
  else
    throw std::runtime_error("unknown step " + step);
  return run->getStatusText();
}

// kelqruns::save: writes the open solution, as a build flow does after it.
std::string saveCmd(int, Tcl_Obj *const[]) {
  HPIProjectMgr::getGlobalMgr()->saveProject(project());
  return "";
}

// kelqruns::param NAME VALUE
std::string paramCmd(int objc, Tcl_Obj *const objv[]) {
  HPAParamMgr::set(arg(objc, objv, 1, "name value"), arg(objc, objv, 2, "name value"));
  return "";
}

// kelqruns::messages ID: the texts of the messages sent with that id, one
// list element each, oldest first.
std::string messagesCmd(int objc, Tcl_Obj *const objv[]) {
  const std::string id = arg(objc, objv, 1, "id");
  Tcl_Obj *list = Tcl_NewListObj(0, nullptr);
  Tcl_IncrRefCount(list);
  for (const ComMsgMgr::Entry &e : ComMsgMgr::log())
    if (e.id == id)
      Tcl_ListObjAppendElement(nullptr, list, Tcl_NewStringObj(e.text.c_str(), -1));
  std::string text = Tcl_GetString(list);
  Tcl_DecrRefCount(list);
  return text;
}

// kelqruns::device VBNV: sets the open solution's device, as the flows
// need one.
std::string deviceCmd(int objc, Tcl_Obj *const objv[]) {
  const std::string vbnv = arg(objc, objv, 1, "vbnv");
  HPLPlatform *platform = HVEXAPlatformUtils::getPlatformByVBNV(vbnv);
  if (!platform)
    throw std::runtime_error("no device " + vbnv);
  project()->setHwPlatform(platform);
  return "";
}

// kelqruns::type VALUE: the name of the value's Tcl object type.
std::string typeCmd(int objc, Tcl_Obj *const objv[]) {
  arg(objc, objv, 1, "value");
  return objv[1]->typePtr ? objv[1]->typePtr->name : "";
}

int dispatch(ClientData data, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  try {
    const std::string result = reinterpret_cast<Body>(data)(objc, objv);
    Tcl_SetObjResult(interp, Tcl_NewStringObj(result.c_str(), -1));
    return TCL_OK;
  } catch (const std::exception &e) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj(e.what(), -1));
    return TCL_ERROR;
  }
}

} // namespace

extern "C" int Kelq_runs_test_Init(Tcl_Interp *interp) {
  const struct {
    const char *name;
    Body body;
  } commands[] = {
      {"kelqruns::host", hostCmd},         {"kelqruns::kernel", kernelCmd}, {"kelqruns::link", linkCmd},
      {"kelqruns::step", stepCmd},         {"kelqruns::save", saveCmd},     {"kelqruns::param", paramCmd},
      {"kelqruns::messages", messagesCmd}, {"kelqruns::type", typeCmd},     {"kelqruns::device", deviceCmd},
  };
  for (const auto &c : commands)
    Tcl_CreateObjCommand(interp, c.name, dispatch, reinterpret_cast<ClientData>(c.body), nullptr);
  return TCL_OK;
}
