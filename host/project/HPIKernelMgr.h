// The solution's kernels, in creation order.
#pragma once

#include "HPIKernel.h"
#include "HSTFwdIter.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class HPIKernelMgr {
public:
  explicit HPIKernelMgr(HPIProject *project) : mProject(project) {}

  // HEXError for an unusable or taken name, or an unknown type.
  HPIKernel *createKernel(const std::string &name, HPIKernel::KType type);
  HPIKernel *getKernel(const std::string &name) const;
  std::size_t kernelCount() const { return mKernels.size(); }
  // A new iterator the caller deletes.
  HSTFwdIter<HPIKernel *> *createKernelIter() const;

private:
  HPIProject *mProject;
  std::vector<std::unique_ptr<HPIKernel>> mKernels;
};
