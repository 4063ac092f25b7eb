// Writes the emulation configuration a host program reads in emulation:
// the flow and the devices with how many of each, as JSON in
// <dir>/<name>, written whole or not at all. dir must be a folder of the
// open solution, reached without a link.
#pragma once

#include "HPICTypes.h"

#include <string>
#include <utility>
#include <vector>

class HPLPlatform;

class HPIConfigUtil {
public:
  HPIConfigUtil(std::string dir, std::string name);

  // HEXError for no device or a count of 0: a configuration without a
  // device cannot be emulated.
  void addToPlatformsNew(const HPLPlatform *platform, unsigned count);
  // Writes the file for the flow; false when no device was added.
  bool generateConfigFile(HPICTypes::CompilerFlowType kind);
  std::string getConfigFilePath() const;

private:
  std::string mDir;
  std::string mName;
  std::vector<std::pair<const HPLPlatform *, unsigned>> mPlatforms;
};
