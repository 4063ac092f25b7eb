#include "HPIConfigUtil.h"

#include "HEXError.h"
#include "HPIPathMgr.h"
#include "HPIProjUtils.h"
#include "HPIProject.h"
#include "HPLPlatform.h"
#include "HUTPlacedFolder.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace fs = std::filesystem;

HPIConfigUtil::HPIConfigUtil(std::string dir, std::string name) : mDir(std::move(dir)), mName(std::move(name)) {}

void HPIConfigUtil::addToPlatformsNew(const HPLPlatform *platform, unsigned count) {
  if (!platform)
    throw HEXError("The emulation configuration needs a device");
  if (count == 0)
    throw HEXError("Invalid number of devices 0 for device '" + platform->getVBNV() +
                   "': an emulation needs at least one device");
  // Only the pointer is stored and its name is read when the file is generated, so the platform
  // must live until then. Adding a device twice gives two entries, not a summed count.
  mPlatforms.emplace_back(platform, count);
}

bool HPIConfigUtil::generateConfigFile(HPICTypes::CompilerFlowType kind) {
  if (mPlatforms.empty())
    return false;
  nlohmann::ordered_json config;
  config["format"] = 1;
  config["flow"] = HPIPathMgr::getFlowWord(kind);
  config["devices"] = nlohmann::ordered_json::array();
  for (const auto &entry : mPlatforms) {
    nlohmann::ordered_json d;
    d["vbnv"] = entry.first->getVBNV();
    d["count"] = entry.second;
    config["devices"].push_back(std::move(d));
  }
  // The folder is the open solution's: it is checked from the solution
  // folder down before anything is written.
  const HUTPlacedFolder folder(HPIProjUtils::getCurrentProjectOrError()->getProjectDir(), mDir);
  folder.writeFile(mName, config.dump(2) + "\n");
  return true;
}

std::string HPIConfigUtil::getConfigFilePath() const { return (fs::path(mDir) / mName).string(); }
