/*
 * Turns text into a single Tcl list element, by plain braces where a depth scan shows they can
 * hold it, otherwise through Tcl's scan and convert pair.
 */
#include "HTCTaskHelpers.h"

#include <tcl.h>

#include <vector>

namespace HTCTaskHelpers {

namespace {

std::string quoteElement(const std::string &text, int extraFlags) {
  int flags = 0;
  const int length = static_cast<int>(text.size());
  const int room = Tcl_ScanCountedElement(text.data(), length, &flags);
  // The scan gives only an upper bound; the convert call returns the length really used.
  std::vector<char> out(static_cast<std::size_t>(room) + 1);
  const int used = Tcl_ConvertCountedElement(text.data(), length, out.data(), flags | extraFlags);
  return std::string(out.data(), static_cast<std::size_t>(used));
}

bool bracesHold(const std::string &text) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      if (i + 1 == text.size())
        return false;
      // An escaped brace does not count towards the depth.
      ++i;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}' && --depth < 0) {
      // Catches "}{", which would end at depth 0.
      return false;
    }
  }
  return depth == 0;
}

} // namespace

std::string exportPathForTcl(const std::string &name) { return quoteElement(name, 0); }

std::string brace(const std::string &text) {
  if (bracesHold(text))
    return "{" + text + "}";
  return quoteElement(text, TCL_DONT_USE_BRACES);
}

} // namespace HTCTaskHelpers
