// The solution file: an XML document with a format version, written whole
// through a temporary file and a rename, and read strictly.
#pragma once

#include <memory>
#include <string>

class HPIProject;

namespace HPISolutionFile {

// 2: runs keep the sources of their last completion and their stale marks.
constexpr int kFormatVersion = 2;

// Writes project to path. On failure throws HEXError and leaves any
// existing file at path as it was.
void write(const HPIProject &project, const std::string &path);

// Reads the solution in path, which must be <dir>/<name>/<name>.spr. A
// missing, damaged, foreign or newer file throws HEXError.
std::unique_ptr<HPIProject> read(const std::string &path);

} // namespace HPISolutionFile
