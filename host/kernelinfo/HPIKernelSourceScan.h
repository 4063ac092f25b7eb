// Finds a kernel's function definition in C or OpenCL C source text and
// reads its parameters. A light scanner, not a compiler: comments and
// literals are skipped, the first definition of the name counts.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace HPIKernelSourceScan {

struct Param {
  std::string name;
  std::string type;
};

// The parameters of the definition of function name in text; none when
// there is no definition. With openclKernel, only a definition marked
// __kernel or kernel counts.
std::optional<std::vector<Param>> findFunction(const std::string &text, const std::string &name, bool openclKernel);

} // namespace HPIKernelSourceScan
