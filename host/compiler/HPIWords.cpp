#include "HPIWords.h"

#include "HEXError.h"

#include <tcl.h>

namespace HPIWords {

std::vector<std::string> splitTclList(const std::string &text, const std::string &what) {
  if (text.find('\0') != std::string::npos)
    throw HEXError("The " + what + " text contains a NUL character, which a program argument cannot hold");
  // The text is in the system encoding; Tcl's list syntax is plain ASCII,
  // so the words are split on the bytes as they stand.
  int count = 0;
  const char **words = nullptr;
  if (Tcl_SplitList(nullptr, text.c_str(), &count, &words) != TCL_OK)
    throw HEXError("The " + what + " text is not a valid Tcl list: '" + text + "'");
  std::vector<std::string> out(words, words + count);
  Tcl_Free(reinterpret_cast<char *>(words));
  return out;
}

} // namespace HPIWords
