/* bench::noop: a C command that does nothing, the baseline of a command's
   fixed cost in the benchmarks. */
#include <tcl.h>

static int noopCmd(ClientData data, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  (void)data;
  (void)interp;
  (void)objc;
  (void)objv;
  return TCL_OK;
}

int Kelq_bench_noop_Init(Tcl_Interp *interp) {
  Tcl_CreateObjCommand(interp, "bench::noop", noopCmd, NULL, NULL);
  return TCL_OK;
}
