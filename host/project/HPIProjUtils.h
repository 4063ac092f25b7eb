// Shortcuts to the open solution of the global project manager.
#pragma once

class HADAFileMgr;
class HADAFileSet;
class HDDASrcFile;
class HPIClBinary;
class HPIComputeUnit;
class HPIExpRun;
class HPIKernel;
class HPIProject;
class HPLPlatform;

namespace HPIProjUtils {

// The open solution, or null.
HPIProject *getCurrentProject();
// The open solution; HEXError when none is open.
HPIProject *getCurrentProjectOrError();
// The open solution's device, or null (also when no solution is open).
HPLPlatform *getCurrentHwPlatform();
// The open solution's device; HEXError when there is none.
HPLPlatform *getCurrentHwPlatformOrError();
// The open solution's file manager; HEXError when none is open.
HADAFileMgr *getFileMgr();

// Whether an object belongs to the open solution. A cached pointer that
// fails this must not be used.
bool isInOpenProject(const HPIProject *project);
bool isInOpenProject(const HPIKernel *kernel);
bool isInOpenProject(const HPIClBinary *binary);
bool isInOpenProject(const HPIComputeUnit *unit);
bool isInOpenProject(const HPIExpRun *run);
bool isInOpenProject(const HADAFileSet *set);
bool isInOpenProject(const HDDASrcFile *file);

} // namespace HPIProjUtils
