#include "HPITaskUtils.h"

#include "HEXError.h"
#include "HPIClBinary.h"
#include "HPIClBinaryMgr.h"
#include "HPIComputeUnit.h"
#include "HPIKernelMgr.h"
#include "HPIProjUtils.h"
#include "HPIProject.h"
#include "HPIProjectMgr.h"
#include "HVEXAPlatformUtils.h"

namespace HPITaskUtils {

HPIProject *createSolution(const std::string &name, const std::string &dir,
                           bool makeCurrent, bool /*force*/) {
  return HPIProjectMgr::getGlobalMgr()->createProject(name, dir, makeCurrent);
}

HPIKernel *createKernel(const std::string &name, HPIKernel::KType type) {
  HPIProject *p = HPIProjUtils::getCurrentProjectOrError();
  HPIKernel *k = p->getKernelMgr()->createKernel(name, type);
  p->setDirty(true);
  return k;
}

HPIClBinary *createBinary(const std::string &name, const std::string &device,
                          bool /*reserved*/, std::string &error) {
  try {
    HPIProject *p = HPIProjUtils::getCurrentProjectOrError();
    if (!device.empty() && !HVEXAPlatformUtils::getPlatformByVBNV(device)) {
      error = "Unknown device '" + device + "' for OpenCL binary '" + name + "'";
      return nullptr;
    }
    HPIClBinary *b = p->getClBinaryMgr()->createClBinary(name, device);
    p->setDirty(true);
    return b;
  } catch (const HEXError &err) {
    error = err.what();
    return nullptr;
  }
}

HPIComputeUnit *createComputeUnit(HPIClBinary *binary, HPIKernel *kernel,
                                  const std::string &name, bool /*reserved*/,
                                  std::string &error) {
  try {
    HPIProject *p = HPIProjUtils::getCurrentProjectOrError();
    if (!binary || binary->getProject() != p) {
      error = "The OpenCL binary does not belong to the open solution";
      return nullptr;
    }
    if (!kernel || kernel->getProject() != p) {
      error = "The kernel does not belong to the open solution";
      return nullptr;
    }
    HPIComputeUnit *cu = binary->createComputeUnit(kernel, name);
    p->setDirty(true);
    return cu;
  } catch (const HEXError &err) {
    error = err.what();
    return nullptr;
  }
}

void setKernelCompilerMargin(float margin) {
  HPIProjUtils::getCurrentProjectOrError()->setKernelCompilerMargin(margin);
}

void setHlsPreTcl(const std::string &script) {
  HPIProjUtils::getCurrentProjectOrError()->setHlsPreTcl(script);
}

void setHlsPostTcl(const std::string &script) {
  HPIProjUtils::getCurrentProjectOrError()->setHlsPostTcl(script);
}

} // namespace HPITaskUtils
