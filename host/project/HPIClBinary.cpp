/*
 * Creates, finds and lists the compute units of one binary. Units live in mUnits behind
 * unique_ptr, so the pointers handed out stay valid as the list grows, until the binary is
 * destroyed.
 */
#include "HPIClBinary.h"

#include "HEXError.h"
#include "HPIComputeUnit.h"
#include "HPIKernel.h"
#include "HPINames.h"
#include "HSTStringUtils.h"

#include <utility>

HPIClBinary::HPIClBinary(HPIProject *project, std::string name, std::string target)
    : mProject(project), mName(std::move(name)), mTarget(std::move(target)) {}

// Defined here because the header only declares HPIComputeUnit, and unique_ptr needs the full type
// to delete it.
HPIClBinary::~HPIClBinary() = default;

HPIComputeUnit *HPIClBinary::createComputeUnit(HPIKernel *kernel, const std::string &name) {
  HPINames::checkFileNameOrError("compute unit", name);
  if (!kernel)
    throw HEXError("No kernel given for compute unit '" + name + "'");
  // The checks come before the push_back, so a refused request leaves the list unchanged.
  if (kernel->getProject() != mProject)
    throw HEXError("Kernel '" + kernel->getName() + "' does not belong to the solution of OpenCL binary '" + mName +
                   "'");
  if (getComputeUnit(name))
    throw HEXError("OpenCL binary '" + mName + "' already has a compute unit named '" + name + "'");
  mUnits.push_back(std::make_unique<HPIComputeUnit>(this, kernel, name));
  return mUnits.back().get();
}

HPIComputeUnit *HPIClBinary::getComputeUnit(const std::string &name) const {
  for (const auto &u : mUnits)
    if (u->getName() == name)
      return u.get();
  return nullptr;
}

HSTFwdIter<HPIComputeUnit *> *HPIClBinary::createComputeUnitIter() const {
  std::vector<HPIComputeUnit *> items;
  // The iterator walks a copy of the pointers, so units created meanwhile do not disturb it.
  for (const auto &u : mUnits)
    items.push_back(u.get());
  return new HSTSnapshotIter<HPIComputeUnit *>(std::move(items));
}

// For a binary named app, both "System" and "system" give "link_app_system".
std::string HPIClBinary::getDremcRunName(const std::string &flow) const {
  // The flow word names the same run in any case.
  return "link_" + mName + "_" + HSTStringUtils::toLower(flow);
}
