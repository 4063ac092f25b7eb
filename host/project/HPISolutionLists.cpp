#include "HPISolutionLists.h"

#include <boost/property_tree/detail/rapidxml.hpp>

#include <array>
#include <cstring>
#include <string_view>

namespace HPISolutionLists {

namespace {

// The parser's own character classes, so that the scan ends a name, a
// blank run or an attribute exactly where the parser does.
using Classes = boost::property_tree::detail::rapidxml::internal::lookup_tables<0>;

bool isBlank(char c) { return Classes::lookup_whitespace[static_cast<unsigned char>(c)] != 0; }
bool isNameChar(char c) { return Classes::lookup_node_name[static_cast<unsigned char>(c)] != 0; }
bool isAttributeNameChar(char c) { return Classes::lookup_attribute_name[static_cast<unsigned char>(c)] != 0; }

// Past the first mark at or after p; null when the text ends first.
const char *past(const char *p, const char *mark) {
  const char *at = std::strstr(p, mark);
  return at ? at + std::strlen(mark) : nullptr;
}

// Past a DOCTYPE's '>' from p, after "<!DOCTYPE ", skipping brackets as
// the parser does; null when the text ends first. A text with a DOCTYPE
// has nothing hidden: its declarations are not the scan's to follow.
const char *pastDoctype(const char *p) {
  while (*p != '>') {
    if (*p == '\0')
      return nullptr;
    if (*p++ != '[')
      continue;
    for (int depth = 1; depth > 0; ++p) {
      if (*p == '[')
        ++depth;
      else if (*p == ']')
        --depth;
      else if (*p == '\0')
        return nullptr;
    }
  }
  return p + 1;
}

// The names an entry's elements may have: plain ones, so that the entry
// parses the same alone as in its list.
bool isPlainNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || c == ':';
}

// The length of the named entity at p, 0 when there is none.
std::size_t namedEntity(const char *p) {
  static constexpr std::string_view kNamed[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
  for (std::string_view e : kNamed)
    if (std::strncmp(p, e.data(), e.size()) == 0)
      return e.size();
  return 0;
}

bool isListPath(const std::vector<std::string_view> &open, std::string_view name, std::string_view root) {
  if (open.size() != 3 || open[0] != root)
    return false;
  return (open[1] == "filesets" && open[2] == "fileset" && name == "files") ||
         (open[1] == "runs" && open[2] == "run" && name == "built_sources");
}

// The scan of the whole text: where each element begins and ends, by the
// parser's rules, and for each list whether its entries are all plain.
class Scan {
public:
  Scan(const char *text, std::string_view root) : mText(text), mRoot(root) {}

  enum class Outcome { Followed, NotFollowed, TooDeep };
  Outcome run();
  // The lists found, when the scan followed the whole text and nothing in
  // it keeps them from being hidden.
  std::vector<List> takeLists() { return mHideNothing ? std::vector<List>() : std::move(mLists); }

private:
  struct ListState {
    bool plain = true;
    const char *first = nullptr;
    const char *last = nullptr;
    std::size_t entries = 0;
  };

  void closeList();

  const char *mText;
  std::string_view mRoot;
  std::vector<std::string_view> mOpen;
  // The list being scanned; lists do not nest.
  bool mInList = false;
  std::size_t mListDepth = 0;
  ListState mList;
  std::vector<List> mLists;
  bool mHideNothing = false;
};

void Scan::closeList() {
  mInList = false;
  if (!mList.plain || mList.entries == 0)
    return;
  // The comment that hides the entries must not end inside them.
  const char *inner = mList.first + 4;
  const char *innerEnd = mList.last - 3;
  if (innerEnd > inner && memmem(inner, static_cast<std::size_t>(innerEnd - inner), "-->", 3))
    return;
  List list;
  list.begin = static_cast<std::size_t>(mList.first - mText);
  list.end = static_cast<std::size_t>(mList.last - mText);
  list.entries = mList.entries;
  mLists.push_back(list);
}

Scan::Outcome Scan::run() {
  const char *p = mText;
  if (static_cast<unsigned char>(p[0]) == 0xEF && static_cast<unsigned char>(p[1]) == 0xBB &&
      static_cast<unsigned char>(p[2]) == 0xBF)
    p += 3;
  for (;;) {
    if (mOpen.empty()) {
      p = skipBlanks(p);
      if (*p == '\0')
        return Outcome::Followed;
      if (*p != '<')
        return Outcome::NotFollowed;
    } else {
      const bool amongEntries = mInList && mOpen.size() == mListDepth + 1;
      if (*p != '<') {
        const char *data = p;
        p = std::strchr(p, '<');
        if (!p)
          return Outcome::NotFollowed;
        if (amongEntries && skipBlanks(data) != p)
          mList.plain = false;
      }
      if (p[1] == '/') {
        p += 2;
        // The closing name is not checked against the opening one.
        while (isNameChar(*p))
          ++p;
        p = skipBlanks(p);
        if (*p != '>')
          return Outcome::NotFollowed;
        ++p;
        mOpen.pop_back();
        if (mInList && mOpen.size() == mListDepth)
          closeList();
        continue;
      }
      if (amongEntries) {
        if (std::strncmp(p + 1, kEntry, sizeof kEntry - 1) == 0 &&
            (p[sizeof kEntry] == '>' || p[sizeof kEntry] == '/') && mList.plain) {
          if (const char *end = entryEnd(p)) {
            if (!mList.first)
              mList.first = p;
            mList.last = end;
            ++mList.entries;
            p = end;
            continue;
          }
        }
        mList.plain = false;
      }
    }
    // A node: p is at its '<'.
    ++p;
    if (*p == '?') {
      p = past(p + 1, "?>");
    } else if (*p == '!') {
      if (p[1] == '-' && p[2] == '-')
        p = past(p + 3, "-->");
      else if (std::strncmp(p + 1, "[CDATA[", 7) == 0)
        p = past(p + 8, "]]>");
      else if (std::strncmp(p + 1, "DOCTYPE", 7) == 0 && isBlank(p[8])) {
        mHideNothing = true;
        p = pastDoctype(p + 9);
      } else
        p = past(p + 1, ">");
    } else {
      const char *name = p;
      while (isNameChar(*p))
        ++p;
      if (p == name)
        return Outcome::NotFollowed;
      const std::string_view elementName(name, static_cast<std::size_t>(p - name));
      p = skipBlanks(p);
      while (isAttributeNameChar(*p)) {
        while (isAttributeNameChar(*p))
          ++p;
        p = skipBlanks(p);
        if (*p != '=')
          return Outcome::NotFollowed;
        p = skipBlanks(p + 1);
        const char quote = *p;
        if (quote != '\'' && quote != '"')
          return Outcome::NotFollowed;
        p = std::strchr(p + 1, quote);
        if (!p)
          return Outcome::NotFollowed;
        p = skipBlanks(p + 1);
      }
      if (*p == '/') {
        if (p[1] != '>')
          return Outcome::NotFollowed;
        p += 2;
        continue;
      }
      if (*p != '>')
        return Outcome::NotFollowed;
      ++p;
      if (mOpen.size() == kMaxDepth)
        return Outcome::TooDeep;
      if (!mInList && isListPath(mOpen, elementName, mRoot)) {
        mInList = true;
        mListDepth = mOpen.size();
        mList = ListState();
      }
      mOpen.push_back(elementName);
    }
    if (!p)
      return Outcome::NotFollowed;
  }
}

} // namespace

const char *skipBlanks(const char *p) {
  while (isBlank(*p))
    ++p;
  return p;
}

const char *entryEnd(const char *p) {
  std::array<std::string_view, 32> open;
  std::size_t depth = 0;
  for (;;) {
    // p is at the '<' of a start tag.
    const char *name = ++p;
    while (isPlainNameChar(*p))
      ++p;
    if (p == name)
      return nullptr;
    if (*p == '/') {
      if (p[1] != '>')
        return nullptr;
      p += 2;
      if (depth == 0)
        return p;
    } else if (*p == '>' && depth < open.size()) {
      open[depth++] = std::string_view(name, static_cast<std::size_t>(p - name));
      ++p;
    } else {
      return nullptr;
    }
    // The content of the innermost open element, up to a child's start tag.
    for (;;) {
      if (*p == '<') {
        if (p[1] != '/')
          break;
        const char *closing = p + 2;
        const char *q = closing;
        while (isPlainNameChar(*q))
          ++q;
        if (std::string_view(closing, static_cast<std::size_t>(q - closing)) != open[depth - 1] || *q != '>')
          return nullptr;
        p = q + 1;
        if (--depth == 0)
          return p;
      } else if (*p == '&') {
        const std::size_t n = namedEntity(p);
        if (n == 0)
          return nullptr;
        p += n;
      } else if (*p == '\0') {
        return nullptr;
      } else {
        ++p;
      }
    }
  }
}

Found scan(char *text, const char *root, bool hideLists) {
  Scan scan(text, root);
  Found found;
  const Scan::Outcome outcome = scan.run();
  found.tooDeep = outcome == Scan::Outcome::TooDeep;
  if (outcome != Scan::Outcome::Followed || !hideLists)
    return found;
  found.lists = scan.takeLists();
  for (List &list : found.lists) {
    std::memcpy(list.head, text + list.begin, sizeof list.head);
    std::memcpy(list.tail, text + list.end - sizeof list.tail, sizeof list.tail);
    std::memcpy(text + list.begin, "<!--", 4);
    std::memcpy(text + list.end - 3, "-->", 3);
  }
  return found;
}

void uncover(char *text, const List &list) {
  std::memcpy(text + list.begin, list.head, sizeof list.head);
  std::memcpy(text + list.end - sizeof list.tail, list.tail, sizeof list.tail);
}

} // namespace HPISolutionLists
