/*
 * Creates solutions, kernels, OpenCL binaries and compute units for the commands and passes a few
 * settings on to the open solution. The functions other than createSolution and its two helpers
 * work on the project that HPIProjUtils reports as current. Those that add an object to it mark
 * the project dirty only once the creation has returned, so a creation that throws skips the mark.
 */
#include "HPITaskUtils.h"

#include "HEXError.h"
#include "HPIClBinary.h"
#include "HPIClBinaryMgr.h"
#include "HPIComputeUnit.h"
#include "HPIKernelMgr.h"
#include "HPIProjUtils.h"
#include "HPIProject.h"
#include "HPIProjectMgr.h"
#include "HPINames.h"
#include "HPISolutionFile.h"
#include "HSTFwdIter.h"
#include "HVEXAPlatformUtils.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace HPITaskUtils {

namespace {

// True when path lies inside dir (both taken as written, made absolute).
bool isInside(const fs::path &path, const fs::path &dir) {
  // Compares whole components of the normalized paths: for dir /w/kernels, the path /w/kernels/a/b
  // is inside, while /w/kernels2/a and /w/kernels/../a are not. The folder itself does not count,
  // because a component of path must be left once dir is used up.
  const fs::path p = fs::absolute(path).lexically_normal();
  const fs::path d = fs::absolute(dir).lexically_normal();
  auto mismatch = std::mismatch(d.begin(), d.end(), p.begin(), p.end());
  return mismatch.first == d.end() && mismatch.second != p.end();
}

// The container copies the solution file at path keeps in its kernels
// folder: the only things -force may remove. A file we cannot read owns
// nothing we know of.
std::vector<std::string> ownedCopiesOf(const std::string &path) {
  std::vector<std::string> owned;
  std::error_code ec;
  // With an error_code a missing file gives false instead of an exception, so the list just stays
  // empty.
  if (!fs::is_regular_file(path, ec))
    return owned;
  std::unique_ptr<HPIProject> old;
  try {
    old = HPISolutionFile::read(path);
  } catch (const HEXError &) {
    return owned;
  }
  std::unique_ptr<HSTFwdIter<HPIKernel *>> it(old->getKernelMgr()->createKernelIter());
  while (it->more()) {
    HPIKernel *k = it->next();
    const std::string &copy = k->getExtractedKpq();
    // A kernel may record no copy, or one outside the folder; neither may reach the removal list.
    if (!copy.empty() && isInside(copy, old->getKernelsDir()))
      owned.push_back(copy);
  }
  return owned;
}

} // namespace

HPIProject *createSolution(const std::string &name, const std::string &dir, bool makeCurrent, bool force) {
  // The old solution is read before the new project is made, and only for a usable name, since the
  // name goes into the path. Nothing is removed here; the new project just receives the paths.
  std::vector<std::string> replaced;
  if (force && HPINames::fileNameProblem("solution", name).empty())
    replaced = ownedCopiesOf(HPIProject::solutionFilePath(dir, name));
  HPIProject *p = HPIProjectMgr::getGlobalMgr()->createProject(name, dir, makeCurrent);
  for (const std::string &copy : replaced)
    p->addReplacedOwnedFile(copy);
  return p;
}

HPIKernel *createKernel(const std::string &name, HPIKernel::KType type) {
  // Stays outside the try, so a missing solution throws while a refused kernel gives null.
  HPIProject *p = HPIProjUtils::getCurrentProjectOrError();
  HPIKernel *k;
  try {
    k = p->getKernelMgr()->createKernel(name, type);
  } catch (const HEXError &) {
    // A refusal has no reason to pass on: callers give their own text.
    return nullptr;
  }
  p->setDirty(true);
  return k;
}

HPIClBinary *createBinary(const std::string &name, const std::string &device, bool /*reserved*/, std::string &error) {
  try {
    // Inside the try, unlike in createKernel: a missing solution also ends as null with a reason.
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

HPIComputeUnit *createComputeUnit(HPIClBinary *binary, HPIKernel *kernel, const std::string &name, bool /*reserved*/,
                                  std::string &error) {
  try {
    HPIProject *p = HPIProjUtils::getCurrentProjectOrError();
    // The null test comes first because the second half dereferences the pointer.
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

void setHlsPreTcl(const std::string &script) { HPIProjUtils::getCurrentProjectOrError()->setHlsPreTcl(script); }

void setHlsPostTcl(const std::string &script) { HPIProjUtils::getCurrentProjectOrError()->setHlsPostTcl(script); }

} // namespace HPITaskUtils
