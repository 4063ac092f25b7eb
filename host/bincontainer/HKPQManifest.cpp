#include "HKPQManifest.h"

#include "HEXError.h"
#include "HKPQEntryPath.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace pt = boost::property_tree;

namespace {

const char *const kRoot = "kpq_container";

bool allDigits(const std::string &text) {
  return !text.empty() && text.size() < 9 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

} // namespace

std::string HKPQManifest::toXml() const {
  pt::ptree doc;
  pt::ptree &root = doc.add_child(kRoot, pt::ptree());
  root.add("format_version", std::to_string(version));
  pt::ptree &list = root.add_child("kernels", pt::ptree());
  for (const std::string &name : kernels)
    list.add_child("kernel", pt::ptree()).add("name", name);
  std::ostringstream out;
  pt::write_xml(out, doc, pt::xml_writer_make_settings<std::string>(' ', 2));
  return out.str();
}

HKPQManifest HKPQManifest::fromXml(const std::string &xml, const std::string &head, bool versionCheck) {
  const std::string bad = head + "its manifest '" + kEntryName + "' is damaged: ";
  pt::ptree doc;
  try {
    std::istringstream in(xml);
    pt::read_xml(in, doc, pt::xml_parser::trim_whitespace);
  } catch (const pt::ptree_error &err) {
    throw HEXError(bad + err.what());
  }
  const auto root = doc.get_child_optional(kRoot);
  if (!root || doc.size() != 1)
    throw HEXError(bad + "its root is not <" + kRoot + ">");
  HKPQManifest m;
  const std::string version = root->get<std::string>("format_version", "");
  if (!allDigits(version) || std::stoi(version) < 1)
    throw HEXError(bad + "no valid format version");
  m.version = std::stoi(version);
  if (versionCheck && m.version > kFormatVersion)
    throw HEXError(head + "it has format version " + version + ", newer than version " +
                   std::to_string(kFormatVersion) + " that this tool reads");
  m.kernels.clear();
  if (const auto list = root->get_child_optional("kernels")) {
    for (const auto &node : *list) {
      if (node.first != "kernel")
        continue;
      const std::string name = node.second.get<std::string>("name", "");
      const std::string why = HKPQEntryPath::kernelNameProblem(name);
      if (!why.empty())
        throw HEXError(bad + "kernel name '" + name + "' " + why);
      if (std::find(m.kernels.begin(), m.kernels.end(), name) != m.kernels.end())
        throw HEXError(bad + "kernel '" + name + "' is listed twice");
      m.kernels.push_back(name);
    }
  }
  return m;
}
