// Checks of the names inside a kernel object container: entry paths and
// kernel names. A name that passes can be joined below a destination
// folder without leaving it.
#pragma once

#include <string>

namespace HKPQEntryPath {

// Why path cannot be an entry of a container, or the empty text when it
// can: it must be relative, made of non-empty steps separated by '/', with
// no "." or ".." step, no backslash, NUL or other control character.
std::string problem(const std::string &path);

// Why name cannot be a kernel name in a container (it becomes one folder
// step), or the empty text.
std::string kernelNameProblem(const std::string &name);

} // namespace HKPQEntryPath
