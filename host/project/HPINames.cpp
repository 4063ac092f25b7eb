/*
 * Checks a name as a single path component: fileNameProblem returns the first reason it finds as
 * text, and checkFileNameOrError turns a non-empty reason into an exception.
 */
#include "HPINames.h"

#include "HEXError.h"

namespace {

// A NUL would cut the text wherever it is shown as a C string.
std::string printable(const std::string &name) {
  std::string out;
  for (char c : name) {
    if (c == '\0')
      out += "\\0";
    else
      out += c;
  }
  return out;
}

} // namespace

namespace HPINames {

std::string fileNameProblem(const std::string &kind, const std::string &name) {
  const std::string head = "Invalid " + kind + " name '" + printable(name) + "': ";
  if (name.empty())
    return "Invalid " + kind + " name: the name must not be empty";
  if (name == "." || name == "..")
    return head + "'.' and '..' cannot be used as names";
  // The search goes by the string's length, so a NUL between "a" and "b" is found here, while a C
  // file call would see only "a".
  if (name.find('\0') != std::string::npos)
    return head + "the name must not contain a NUL character";
  if (name.find_first_of("/\\") != std::string::npos)
    return head + "the name must not contain '/' or '\\'";
  return std::string();
}

void checkFileNameOrError(const std::string &kind, const std::string &name) {
  std::string problem = fileNameProblem(kind, name);
  if (!problem.empty())
    throw HEXError(problem);
}

} // namespace HPINames
