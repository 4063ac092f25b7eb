// The files the flows keep inside a solution's build and emulation-config
// folders. Folders are made canonical and must lie inside their root; only
// our own file names are removed, one file at a time, a link itself and
// never what it points to, a folder never.
#pragma once

#include <string>

namespace HPIBuildFiles {

// Creates folder (and its parents) and returns its canonical form.
// HEXError when it resolves outside root (through a link, say, also when
// root itself is a link).
std::string makeFolderInside(const std::string &root, const std::string &folder);

// Removes folder/name when it is a file or a link. Nothing happens when it
// or the folder does not exist; HEXError when the folder resolves outside
// root, when name is not one plain component, or when it is a folder.
void removeOwnFile(const std::string &root, const std::string &folder, const std::string &name);

} // namespace HPIBuildFiles
