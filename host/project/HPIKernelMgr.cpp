/*
 * Owns the kernels through unique_ptr and hands out raw pointers, which stay valid when the vector
 * grows because only the owners move.
 */
#include "HPIKernelMgr.h"

#include "HEXError.h"
#include "HPINames.h"

HPIKernel *HPIKernelMgr::createKernel(const std::string &name, HPIKernel::KType type) {
  HPINames::checkFileNameOrError("kernel", name);
  if (HPIKernel::getTypeAsString(type).empty())
    throw HEXError("Invalid type for kernel '" + name + "'");
  if (getKernel(name))
    throw HEXError("A kernel named '" + name + "' already exists");
  mKernels.push_back(std::make_unique<HPIKernel>(mProject, name, type));
  return mKernels.back().get();
}

HPIKernel *HPIKernelMgr::getKernel(const std::string &name) const {
  for (const auto &k : mKernels)
    if (k->getName() == name)
      return k.get();
  return nullptr;
}

HSTFwdIter<HPIKernel *> *HPIKernelMgr::createKernelIter() const {
  std::vector<HPIKernel *> items;
  for (const auto &k : mKernels)
    items.push_back(k.get());
  // The iterator gets its own list of pointers, so a kernel created during a walk is not visited.
  return new HSTSnapshotIter<HPIKernel *>(std::move(items));
}
