#pragma once

#include "ModelRun.h"

#include <string>
#include <vector>

namespace casdriver {

// Writes files into folder dir all or nothing: every name is checked
// against the limits of the file system first, the folder (and any missing
// parents) is made, every file is staged in the folder, and only then is
// each renamed over its target, the files it replaces kept until all are
// in place. On any failure the staged files and the folders made here are
// removed and the replaced files put back, so the folder is left as it was. A name that cannot be written throws
// synth::DesignError with designFile and the file's place; any other failure std::runtime_error. Returns the paths
// written, in the files' order.
std::vector<std::string> writeOutputFolder(const std::string &dir, const std::vector<ModelFile> &files,
                                           const std::string &designFile);

} // namespace casdriver
