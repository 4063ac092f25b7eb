// The tool's compiler utilities for the flows: the host program's compile
// and clean, and the copies of the emulation configuration and the built
// binaries into a flow's build folder (<build>/<flow>), where the host
// program runs.
#pragma once

#include "HPICTypes.h"
#include "HSTVector.h"

#include <string>
#include <vector>

class HPIClBinary;
class HPIProject;

class HPICompilerUtils {
public:
  // Removes the flow's host program.
  static void cleanHostExes(HPIProject *project, HPICTypes::CompilerFlowType kind, const std::string &extraFlags);
  // Compiles the host C/C++ sources with the system compiler into the
  // flow's host.exe: c++ -std=c++17 <host_cflags> <extraFlags> <sources>
  // -o <file>, both flag texts split as Tcl lists, no shell between; the
  // compiler's output goes to host_compile.log, up to the parameter
  // "compiler.hostCompileMaxLogBytes". The
  // host OpenCL C files are copied beside it, since a host program loads
  // them at run time. HEXError for a solution without C/C++ host sources
  // and for a failed compile (with the end of the compiler's output); the
  // host program of an earlier compile is then unchanged.
  static void copyHostExe(HPIProject *project, HPICTypes::CompilerFlowType kind, const std::string &extraFlags);

  // Removes the generated emulation configuration and the flow's copy.
  static void cleanEmConfigFiles(HPIProject *project, HPICTypes::CompilerFlowType kind);
  // Copies the generated emulation configuration into the flow's folder.
  static void copyEmConfigFile(HPIProject *project, HPICTypes::CompilerFlowType kind);

  // Copies each built binary into the flow's folder; copied receives the
  // new files' paths. HEXError for a binary not built for the flow.
  static void copyBinaries(HPIProject *project, HPICTypes::CompilerFlowType kind, HSTVector<HPIClBinary *> binaries,
                           std::vector<std::string> &copied);
};
