// A hardware platform (device) of the catalogue. Users see it by its VBNV:
// vendor, board, name and version joined by colons.
#pragma once

#include <string>

class HPLPlatform {
public:
  HPLPlatform(std::string vendor, std::string board, std::string name, std::string version, std::string description);
  virtual ~HPLPlatform();

  const std::string &getVendor() const { return mVendor; }
  const std::string &getBoard() const { return mBoard; }
  const std::string &getName() const { return mName; }
  const std::string &getVersion() const { return mVersion; }
  const std::string &getDescription() const { return mDescription; }
  std::string getVBNV() const;

private:
  std::string mVendor;
  std::string mBoard;
  std::string mName;
  std::string mVersion;
  std::string mDescription;
};
