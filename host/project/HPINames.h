// Checks of names that become file or folder names (solutions, kernels,
// binaries, compute units).
#pragma once

#include <string>

namespace HPINames {

// Why name cannot be used, or the empty text when it can. kind names the
// object in the text ("solution", "kernel", ...).
std::string fileNameProblem(const std::string &kind, const std::string &name);

// Throws HEXError with fileNameProblem's text when there is one.
void checkFileNameOrError(const std::string &kind, const std::string &name);

} // namespace HPINames
