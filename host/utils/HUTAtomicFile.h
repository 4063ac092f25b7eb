// Files written whole or not at all: the text goes to a temporary file in
// the same folder, is flushed, and is renamed over the target. A link at
// the target is replaced, never followed.
#pragma once

#include <string>

namespace HUTAtomicFile {

// Throws HEXError naming the path when the file cannot be written; the
// target is then unchanged.
void write(const std::string &path, const std::string &text);

// Copies the file at from to path in the same way; mode is the new file's
// permission bits.
void copy(const std::string &from, const std::string &path, unsigned mode = 0644);

// A temporary name beside path for a file another program writes; the
// caller renames it into place or removes it.
std::string temporaryNameFor(const std::string &path);

} // namespace HUTAtomicFile
