// Words for another program's argv, taken from a text the user wrote as a
// Tcl list ({a "b c"} gives a and b c). The words go to the program as they
// stand: nothing in them is run or expanded.
#pragma once

#include <string>
#include <vector>

namespace HPIWords {

// what names the text in errors ("-args"). HEXError for a NUL, which no
// argv word can carry, or for a text that is not a list.
std::vector<std::string> splitTclList(const std::string &text, const std::string &what);

} // namespace HPIWords
