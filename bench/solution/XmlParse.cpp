// bench::xml_parse PATH: reads the file at PATH whole and parses it into a
// document tree with the in-place parser that ships inside Boost's property
// tree, default flags; returns the name of the document element. The floor of any
// reader of the solution file that builds a tree: opening a solution is
// measured against it.
#include <boost/property_tree/detail/rapidxml.hpp>

#include <tcl.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace rx = boost::property_tree::detail::rapidxml;

bool readWhole(const char *path, std::vector<char> &bytes) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return false;
  }
  bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t done = 0;
  while (done < static_cast<std::size_t>(st.st_size)) {
    const ssize_t n = ::read(fd, bytes.data() + done, static_cast<std::size_t>(st.st_size) - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(done + 1);
  bytes[done] = '\0';
  return true;
}

int xmlParseCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  if (objc != 2) {
    Tcl_WrongNumArgs(interp, 1, objv, "path");
    return TCL_ERROR;
  }
  std::vector<char> bytes;
  if (!readWhole(Tcl_GetString(objv[1]), bytes)) {
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("bench::xml_parse: %s", std::strerror(errno)));
    return TCL_ERROR;
  }
  try {
    rx::xml_document<char> doc;
    doc.parse<0>(bytes.data());
    const rx::xml_node<char> *root = doc.first_node();
    Tcl_SetObjResult(interp,
                     Tcl_NewStringObj(root ? root->name() : "", root ? static_cast<int>(root->name_size()) : 0));
  } catch (const rx::parse_error &e) {
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("bench::xml_parse: %s", e.what()));
    return TCL_ERROR;
  }
  return TCL_OK;
}

} // namespace

extern "C" int Kelq_bench_solution_Init(Tcl_Interp *interp) {
  Tcl_CreateObjCommand(interp, "bench::xml_parse", xmlParseCmd, nullptr, nullptr);
  return TCL_OK;
}
