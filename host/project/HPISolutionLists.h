// The long lists of a solution file, a file set's <files> and a run's
// <built_sources>, read one entry at a time. A scan finds the lists whose
// entries are all plain markup (elements, text and the five named
// entities) and hides each list's entries from the document parse inside
// one comment; the reader uncovers them when it comes to the list and
// parses each entry on its own. The document tree then holds no entry,
// and the text of the entries read can be given back as it goes.
//
// The scan follows the parser's own rules for where elements begin and
// end. Where the text holds a syntax error or a DOCTYPE it hides nothing,
// and the whole document is parsed as it is. It also finds documents
// nested too deep for the parser, which recurses once for each level.
#pragma once

#include <cstddef>
#include <vector>

namespace HPISolutionLists {

// A list whose entries are hidden: the entries are the text from begin
// (the '<' of the first entry) to end (past the '>' of the last one),
// separated by blanks only.
struct List {
  std::size_t name = 0;    // where the list element's name is in the text
  std::size_t begin = 0;   // the first entry
  std::size_t end = 0;     // past the last entry
  std::size_t entries = 0; // how many there are
  char head[4] = {};       // the bytes the comment's opening replaced
  char tail[3] = {};       // the bytes the comment's end replaced
};

// The element name of the entries of every list.
constexpr char kEntry[] = "file";

// The deepest nesting of elements a document may have.
constexpr std::size_t kMaxDepth = 4096;

struct Found {
  std::vector<List> lists; // hidden, in the order of the text
  bool tooDeep = false;    // elements nest deeper than kMaxDepth
};

// Scans text (NUL-terminated, no NUL inside) and, with hideLists, hides
// the lists in the document element root.
Found scan(char *text, const char *root, bool hideLists);

// Puts a list's entries back as they were.
void uncover(char *text, const List &list);

// The end of the entry that starts at entry (its '<'), for an entry the
// scan has let through; null otherwise.
const char *entryEnd(const char *entry);

// Past the blanks at p, as the parser knows blanks: what separates the
// entries of a list.
const char *skipBlanks(const char *p);

} // namespace HPISolutionLists
