/* The baselines of the Tcl-side benchmarks, written in plain C:
   bench::noop, a command that does nothing (a command's fixed cost), and
   bench::rawsave PATH BYTES, which writes BYTES to a temporary file beside
   PATH, syncs it, renames it over PATH and syncs the folder (a save with
   nothing but the system calls a durable atomic write needs). */
#define _GNU_SOURCE
#include <tcl.h>

#include <errno.h>
#include <fcntl.h>
#include <libgen.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int noopCmd(ClientData data, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  (void)data;
  (void)interp;
  (void)objc;
  (void)objv;
  return TCL_OK;
}

static int fail(Tcl_Interp *interp, const char *what, int fd) {
  int err = errno;
  if (fd >= 0)
    close(fd);
  Tcl_SetObjResult(interp, Tcl_ObjPrintf("bench::rawsave: %s: %s", what, strerror(err)));
  return TCL_ERROR;
}

static int rawSaveCmd(ClientData data, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  (void)data;
  if (objc != 3) {
    Tcl_WrongNumArgs(interp, 1, objv, "path bytes");
    return TCL_ERROR;
  }
  const char *path = Tcl_GetString(objv[1]);
  int length = 0;
  const unsigned char *bytes = Tcl_GetByteArrayFromObj(objv[2], &length);
  char tmp[4096];
  if (snprintf(tmp, sizeof tmp, "%s.tmp", path) >= (int)sizeof tmp) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj("bench::rawsave: path too long", -1));
    return TCL_ERROR;
  }
  int fd = open(tmp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    return fail(interp, "open", -1);
  for (int done = 0; done < length;) {
    ssize_t n = write(fd, bytes + done, (size_t)(length - done));
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return fail(interp, "write", fd);
    }
    done += (int)n;
  }
  if (fsync(fd) != 0)
    return fail(interp, "fsync", fd);
  if (close(fd) != 0)
    return fail(interp, "close", -1);
  if (rename(tmp, path) != 0)
    return fail(interp, "rename", -1);
  char folder[4096];
  snprintf(folder, sizeof folder, "%s", path);
  int dir = open(dirname(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0)
    return fail(interp, "open folder", -1);
  fsync(dir);
  close(dir);
  return TCL_OK;
}

int Kelq_bench_noop_Init(Tcl_Interp *interp) {
  Tcl_CreateObjCommand(interp, "bench::noop", noopCmd, NULL, NULL);
  Tcl_CreateObjCommand(interp, "bench::rawsave", rawSaveCmd, NULL, NULL);
  return TCL_OK;
}
