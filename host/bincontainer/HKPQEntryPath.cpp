#include "HKPQEntryPath.h"

namespace HKPQEntryPath {

namespace {

constexpr std::size_t kMaxPath = 4096;

std::string stepProblem(const std::string &step) {
  if (step.empty())
    return "has an empty step";
  if (step == "." || step == "..")
    return "has a '" + step + "' step";
  return std::string();
}

} // namespace

std::string problem(const std::string &path) {
  if (path.empty())
    return "is empty";
  if (path.size() > kMaxPath)
    return "is too long";
  if (path.front() == '/')
    return "is an absolute path";
  for (const char c : path) {
    if (c == '\0')
      return "holds a NUL character";
    if (c == '\\')
      return "holds a backslash";
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      return "holds a control character";
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const std::string why =
        stepProblem(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (!why.empty())
      return why;
    if (slash == std::string::npos)
      return std::string();
    start = slash + 1;
  }
}

std::string kernelNameProblem(const std::string &name) {
  if (name.find('/') != std::string::npos)
    return "holds a '/'";
  return problem(name);
}

} // namespace HKPQEntryPath
