// Where runs work on disk, and which run folders may be removed. A run
// folder comes from the solution file, which a person can edit, so a
// removal is checked against the solution before anything goes.
#pragma once

#include <string>

class HPIProject;

namespace HPIRunFolders {

// <solution>/runs, absolute.
std::string getRunsDir(const HPIProject &project);
// <solution>/runs/<runName>
std::string getRunDir(const HPIProject &project, const std::string &runName);

// The canonical form of dir when it may be removed as a run folder of
// project: it lies strictly inside the solution's folder and is neither, nor
// holds, the solution file, the kernels folder or a kernel's folder.
// Otherwise HEXError saying why.
std::string getRemovableRunDir(const HPIProject &project, const std::string &dir);

} // namespace HPIRunFolders
