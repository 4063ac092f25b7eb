/*
 * Turns a kernel's source text and its place in a binary into one XML file. generate() checks its
 * inputs, gathers the kernel's enabled sources of the matching language, scans them until one
 * defines the function, builds the XML tree in memory and only then touches the disk. Its refusals
 * go through fail(), which stores the reason for the caller to read after a false return. The
 * binary and kernel are not owned and must outlive the calls.
 */
#include "HPIKernelInfoXmlGenerator.h"

#include "HADAFileSet.h"
#include "HDDASrcFile.h"
#include "HDDASrcFileType.h"
#include "HDDATypes.h"
#include "HEXError.h"
#include "HPIClBinary.h"
#include "HPIComputeUnit.h"
#include "HPIKernel.h"
#include "HPIKernelSourceScan.h"
#include "HPIProject.h"
#include "HSTFwdIter.h"
#include "HUTPlacedFolder.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
namespace pt = boost::property_tree;

HPIKernelInfoXmlGenerator::HPIKernelInfoXmlGenerator(HPIClBinary *binary, HPIKernel *kernel)
    : mBinary(binary), mKernel(kernel) {}

bool HPIKernelInfoXmlGenerator::fail(const std::string &reason) {
  mFailureReason = reason;
  return false;
}

std::string HPIKernelInfoXmlGenerator::getOutputPath() const {
  if (!mBinary || !mKernel)
    return std::string();
  // Binary b and kernel k give kernel_info/b/k/kernel.xml under the build folder, so one kernel in
  // two binaries gets two files.
  return (fs::path(mKernel->getProject()->getBuildDir()) / "kernel_info" / mBinary->getName() / mKernel->getName() /
          "kernel.xml")
      .string();
}

bool HPIKernelInfoXmlGenerator::generate() {
  // Without this, a reason from an earlier failed call would still be readable after a success.
  mFailureReason.clear();
  if (!mBinary)
    return fail("no OpenCL binary given");
  if (!mKernel)
    return fail("no kernel given");
  const HPIKernel::KType type = mKernel->getKernelType();
  if (type != HPIKernel::KT_C && type != HPIKernel::KT_CLC)
    return fail("kernel '" + mKernel->getName() + "' is neither a C nor an OpenCL C kernel");
  const bool opencl = type == HPIKernel::KT_CLC;
  const int sourceType = opencl ? HDDATypes::SFT_OpenCL : HDDATypes::SFT_CSource;

  // The first definition in the kernel's sources, in the order they were
  // added.
  std::vector<std::string> sources;
  if (const HADAFileSet *set = mKernel->getFileSet()) {
    std::unique_ptr<HSTFwdIter<HDDASrcFile *>> it(set->createSrcFileIter(nullptr));
    while (it->more()) {
      const HDDASrcFile *file = it->next();
      // Only the language of the kernel's own type counts: headers are not scanned, and a file
      // without a type is skipped.
      if (file->isEnabled() && file->getFileType() && file->getFileType()->getId() == sourceType)
        sources.push_back(file->getName());
    }
  }
  if (sources.empty())
    return fail("kernel '" + mKernel->getName() + "' has no " + (opencl ? "OpenCL C" : "C") + " source files");
  // An empty optional means no definition yet, while a function without parameters gives an
  // engaged optional with an empty list, which still ends the search.
  std::optional<std::vector<HPIKernelSourceScan::Param>> params;
  std::string definedIn;
  for (const std::string &source : sources) {
    std::ifstream in(source, std::ios::binary);
    // An unreadable source fails the call only when it comes before the defining one, as later
    // sources are not opened.
    if (!in)
      return fail("cannot read source file '" + source + "'");
    std::ostringstream text;
    text << in.rdbuf();
    params = HPIKernelSourceScan::findFunction(text.str(), mKernel->getName(), opencl);
    if (params) {
      definedIn = source;
      break;
    }
  }
  if (!params)
    return fail("no definition of " + std::string(opencl ? "kernel " : "function ") + "'" + mKernel->getName() +
                "' was found in its source files");

  pt::ptree doc;
  pt::ptree &root = doc.add_child("kernel", pt::ptree());
  root.add("name", mKernel->getName());
  root.add("type", HPIKernel::getTypeAsString(type));
  root.add("opencl_binary", mBinary->getName());
  root.add("source", definedIn);
  pt::ptree &list = root.add_child(opencl ? "arguments" : "ports", pt::ptree());
  for (const HPIKernelSourceScan::Param &p : *params) {
    pt::ptree &node = list.add_child(opencl ? "arg" : "port", pt::ptree());
    node.add("name", p.name);
    node.add("type", p.type);
  }
  pt::ptree &units = root.add_child("compute_units", pt::ptree());
  std::unique_ptr<HSTFwdIter<HPIComputeUnit *>> cu(mBinary->createComputeUnitIter());
  while (cu->more()) {
    const HPIComputeUnit *unit = cu->next();
    // The binary may hold units of other kernels; they are told apart by pointer, not by name.
    if (unit->getKernel() == mKernel)
      units.add("compute_unit", unit->getName());
  }

  const fs::path path = getOutputPath();
  std::optional<HUTPlacedFolder> folder;
  try {
    // Inside the solution only, without following a link on the way.
    folder.emplace(mKernel->getProject()->getProjectDir(), path.parent_path().string());
  } catch (const HEXError &err) {
    return fail("cannot create the folder of '" + path.string() + "': " + err.what());
  }
  try {
    // The XML is complete in memory before writeFile() runs, so a failed conversion leaves an
    // earlier file alone.
    std::ostringstream out;
    pt::write_xml(out, doc, pt::xml_writer_make_settings<std::string>(' ', 2));
    folder->writeFile(path.filename().string(), out.str());
  } catch (const pt::ptree_error &err) {
    return fail(err.what());
  } catch (const HEXError &err) {
    return fail(err.what());
  }
  return true;
}
