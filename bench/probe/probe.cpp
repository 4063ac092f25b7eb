// What the long-session benchmarks read besides the resident memory:
// bench::held, the Tcl objects the native caches hold a reference on, and
// bench::msglog, the message log's kept and dropped entries and its limit.
#include "ComMsgMgr.h"
#include "native_cache.h"

#include <tcl.h>

namespace {

Tcl_Obj *count(std::size_t n) { return Tcl_NewWideIntObj(static_cast<Tcl_WideInt>(n)); }

int heldCmd(ClientData, Tcl_Interp *interp, int, Tcl_Obj *const[]) {
  Tcl_SetObjResult(interp, count(brx::tcltasks::native_cache_base::held_count()));
  return TCL_OK;
}

int msgLogCmd(ClientData, Tcl_Interp *interp, int, Tcl_Obj *const[]) {
  Tcl_Obj *figures[] = {count(ComMsgMgr::log().size()), count(ComMsgMgr::droppedCount()), count(ComMsgMgr::kLogLimit)};
  Tcl_SetObjResult(interp, Tcl_NewListObj(3, figures));
  return TCL_OK;
}

} // namespace

extern "C" int Kelq_bench_probe_Init(Tcl_Interp *interp) {
  Tcl_CreateObjCommand(interp, "bench::held", heldCmd, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "bench::msglog", msgLogCmd, nullptr, nullptr);
  return TCL_OK;
}
