// Names and folders of what the flows write into a solution: the build
// folder of each flow, the host program, the built binaries, the emulation
// configuration and the estimate report.
#pragma once

#include "HPICTypes.h"

#include <string>

class HPIProject;

class HPIPathMgr {
public:
  // The emulation configuration's file name for a solution.
  static std::string getEmConfigName(const std::string &solutionName);
  // The estimate report's name without folder and extension.
  static std::string getReportEstimateDefaultName();
  static std::string getReportEstimateExtension();

  // "cpu", "hardware" or "system"; HEXError for any other kind.
  static std::string getFlowWord(HPICTypes::CompilerFlowType kind);
  // <build>/<flow word>: where a flow's host program, binaries and
  // configuration are put and where the program runs.
  static std::string getFlowBuildDir(const HPIProject *project, HPICTypes::CompilerFlowType kind);
  // <build>/<flow word>/binaries/<binary>: the compile driver's own folder
  // for one binary.
  static std::string getBinaryBuildDir(const HPIProject *project, HPICTypes::CompilerFlowType kind,
                                       const std::string &binaryName);

  static std::string getHostExeName() { return "host.exe"; }
  static std::string getRunLogName() { return "run.log"; }
  static std::string getHostCompileLogName() { return "host_compile.log"; }
  static std::string getDebugScriptName() { return "debug.gdb"; }
  // The file of a built binary, which holds its manifest.
  static std::string getBinaryFileName(const std::string &binaryName);
};
