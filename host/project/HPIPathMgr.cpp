/*
 * Builds names and paths as text only and touches no disk. Each folder extends the one before:
 * getFlowWord gives the flow's word, getFlowBuildDir puts it under the solution's build folder,
 * and getBinaryBuildDir goes on from there, so an unknown flow throws from all three.
 */
#include "HPIPathMgr.h"

#include "HEXError.h"
#include "HPIProject.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string HPIPathMgr::getEmConfigName(const std::string &solutionName) { return solutionName + ".emconfig.json"; }

std::string HPIPathMgr::getReportEstimateDefaultName() { return "estimate"; }

std::string HPIPathMgr::getReportEstimateExtension() { return ".qtxt"; }

std::string HPIPathMgr::getFlowWord(HPICTypes::CompilerFlowType kind) {
  switch (kind) {
  case HPICTypes::CFT_CpuEmulation:
    return "cpu";
  case HPICTypes::CFT_HardwareEmulation:
    return "hardware";
  case HPICTypes::CFT_System:
    return "system";
  default:
    break;
  }
  throw HEXError("Unknown compiler flow " + std::to_string(static_cast<int>(kind)));
}

std::string HPIPathMgr::getFlowBuildDir(const HPIProject *project, HPICTypes::CompilerFlowType kind) {
  return (fs::path(project->getBuildDir()) / getFlowWord(kind)).string();
}

std::string HPIPathMgr::getBinaryBuildDir(const HPIProject *project, HPICTypes::CompilerFlowType kind,
                                          const std::string &binaryName) {
  // The path operator / drops its left side when the right side is absolute, so binaryName must be
  // relative.
  return (fs::path(getFlowBuildDir(project, kind)) / "binaries" / binaryName).string();
}

std::string HPIPathMgr::getBinaryFileName(const std::string &binaryName) { return binaryName + ".qbin"; }
