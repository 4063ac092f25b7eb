#pragma once

#include <string>

namespace casdriver {

// Writes text to path whole or not at all: a temporary file in the same
// folder, flushed, then renamed over path. Throws std::runtime_error.
void writeFileAtomically(const std::string &path, const std::string &text);

// The two halves of writeFileAtomically, so that several files can be
// written all before any replaces its target: stageFile writes text to a
// new temporary file in folder dir (named apart from any target, so a long
// target name cannot make it fail) and returns its path; commitFile renames
// it over path; discardFile removes it. Throw std::runtime_error.
std::string stageFile(const std::string &dir, const std::string &text);
void commitFile(const std::string &staged, const std::string &path);
void discardFile(const std::string &staged) noexcept;

} // namespace casdriver
