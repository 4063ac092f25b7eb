// The folders of a solution that the flows write into. Each is checked
// from the solution folder down (real folders, no link followed) before
// anything is made or written in it; only our own file names are removed,
// one file at a time, a link itself and never what it points to, a folder
// never.
#pragma once

#include "HUTPlacedFolder.h"

#include <string>

class HPIProject;

namespace HPIBuildFiles {

// The solution's folder, made with its missing parents. HEXError when a
// step on the way is a link or no folder, or when it lies outside the
// solution folder.
HUTPlacedFolder placeFolder(const HPIProject *project, const std::string &folder);

// Removes folder/name when it is a file or a link. Nothing happens when it
// or the folder does not exist; HEXError when a step to the folder is a
// link, when name is not one plain component, or when it is a folder.
void removeOwnFile(const HPIProject *project, const std::string &folder, const std::string &name);

} // namespace HPIBuildFiles
