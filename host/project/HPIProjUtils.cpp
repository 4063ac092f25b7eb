/*
 * Looks up the open solution through the global project manager anew on each call, so no pointer
 * is cached here. Lookups either pass null through or throw HEXError with a hint on what to do.
 * The membership tests follow an object to its owner until a pointer can be compared with the open
 * solution or its managers.
 */
#include "HPIProjUtils.h"

#include "HADAFileSet.h"
#include "HDDASrcFile.h"
#include "HEXError.h"
#include "HPIClBinary.h"
#include "HPIComputeUnit.h"
#include "HPIExpRun.h"
#include "HPIKernel.h"
#include "HPIProject.h"
#include "HPIProjectMgr.h"

namespace HPIProjUtils {

HPIProject *getCurrentProject() { return HPIProjectMgr::getGlobalMgr()->getCurrentProject(); }

HPIProject *getCurrentProjectOrError() {
  HPIProject *p = getCurrentProject();
  if (!p)
    throw HEXError("No solution is open. Create one with create_solution or "
                   "open one with open_solution.");
  return p;
}

HPLPlatform *getCurrentHwPlatform() {
  HPIProject *p = getCurrentProject();
  return p ? p->getHwPlatform() : nullptr;
}

HPLPlatform *getCurrentHwPlatformOrError() {
  HPIProject *p = getCurrentProjectOrError();
  if (!p->getHwPlatform())
    throw HEXError(
        "Solution '" + p->getName() + "' has no device. Set one with: set_property dsas VBNV " +
        "[korvane::current_solution]. VBNV is vendor:board:name:version, where a field may be '*' and several " +
        "VBNVs are separated by ';' (the first device they match is the solution's); " +
        "korvane::debug::get_dsas lists the devices. dsas is a hidden property: list_property does " + "not show it.");
  return p->getHwPlatform();
}

HADAFileMgr *getFileMgr() { return getCurrentProjectOrError()->getFileMgr(); }

// Without the null test, a null argument would count as a member whenever no solution is open.
bool isInOpenProject(const HPIProject *project) { return project && project == getCurrentProject(); }

// Reads the kernel to find its project, so it must still be in memory; the overload for projects
// compares addresses only.
bool isInOpenProject(const HPIKernel *kernel) { return kernel && isInOpenProject(kernel->getProject()); }

bool isInOpenProject(const HPIClBinary *binary) { return binary && isInOpenProject(binary->getProject()); }

bool isInOpenProject(const HPIComputeUnit *unit) { return unit && isInOpenProject(unit->getClBinary()); }

bool isInOpenProject(const HPIExpRun *run) {
  const HPIProject *p = getCurrentProject();
  return run && p && run->getRunMgr() == p->getRunMgr();
}

// Each solution creates its own file manager, so the same manager means the same solution.
bool isInOpenProject(const HADAFileSet *set) {
  const HPIProject *p = getCurrentProject();
  return set && p && set->getFileMgr() == p->getFileMgr();
}

bool isInOpenProject(const HDDASrcFile *file) { return file && isInOpenProject(file->getFileSet()); }

} // namespace HPIProjUtils
