// The manifest of a kernel object container, its first entry "kpq.xml":
// the format version and the names of the kernels, in the order they were
// added.
#pragma once

#include <string>
#include <vector>

struct HKPQManifest {
  static constexpr int kFormatVersion = 1;
  static constexpr const char *kEntryName = "kpq.xml";

  int version = kFormatVersion;
  std::vector<std::string> kernels;

  std::string toXml() const;
  // Reads a manifest strictly; head starts every error text. With
  // versionCheck, a manifest of a newer format is refused.
  static HKPQManifest fromXml(const std::string &xml, const std::string &head, bool versionCheck);
};
