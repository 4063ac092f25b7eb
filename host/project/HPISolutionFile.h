// The solution file: an XML document with a format version, written whole
// through a temporary file and a rename (HPISolutionDisk), and read strictly
// (HPISolutionReader.cpp).
#pragma once

#include "HPISolutionDisk.h"

#include <memory>
#include <optional>
#include <string>

class HPIProject;

namespace HPISolutionFile {

// 2: runs keep the sources of their last completion and their stale marks.
constexpr int kFormatVersion = 2;

// The document element.
constexpr char kRoot[] = "kelq_solution";

// Writes project to path and returns the stamp of the file written. With
// expected, a file at path that is no longer that one is left alone. On
// failure throws HEXError and leaves any existing file at path as it was.
HPISolutionDisk::Stamp write(const HPIProject &project, const std::string &path,
                             const std::optional<HPISolutionDisk::Stamp> &expected = {});

// Reads the solution in path, which must be <dir>/<name>/<name>.spr, and
// sets stamp to the file read. A missing, damaged, foreign or newer file,
// or anything but a regular file, throws HEXError.
std::unique_ptr<HPIProject> read(const std::string &path, HPISolutionDisk::Stamp *stamp = nullptr);

// How many reads of this process found the lists' scan and the parser
// disagreeing on a file (a damaged one) and read it again whole.
std::size_t readsAgain();

} // namespace HPISolutionFile
