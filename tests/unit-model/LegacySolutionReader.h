// The former property-tree reader of the solution file, kept to compare
// the reader in use with.
#pragma once

#include <memory>
#include <string>

class HPIProject;

std::unique_ptr<HPIProject> legacyReadSolution(const std::string &path);
