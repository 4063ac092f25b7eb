// Random edits of a saved solution, most of them in and around its long
// lists (the files of each file set, the built sources of each run), each
// read by the reader in use and by the former property-tree reader: both
// must open the same solution or give the same refusal.
#include "SolutionFileTest.h"

#include "HPIExpRun.h"
#include "HPIKernelMgr.h"
#include "HPIProjRunMgr.h"
#include "HPIProject.h"
#include "HPIProjectMgr.h"
#include "HPISolutionFile.h"
#include "HPITaskUtils.h"
#include "LegacySolutionReader.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kSeed = 20270104;
constexpr int kCases = 3000;
constexpr int kMaxReported = 5;

using Rng = std::mt19937; // its sequence is fixed by the standard; % keeps the draws fixed too
std::size_t below(Rng &rng, std::size_t n) { return n ? rng() % n : 0; }
template <class T, std::size_t N> const T &anyOf(Rng &rng, const T (&pool)[N]) { return pool[below(rng, N)]; }

// Pieces of markup and text, well-formed or not, to put anywhere, by kind.
const std::vector<std::string> kTokens[] = {{"<", ">", "/", "</", "/>", "=", "<x/>"},
                                            {"<file>", "</file>", "<file/>", "<path>", "</path>", "<type>1</type>"},
                                            {"<!-- c -->", "<!--", "-->", "--", "<![CDATA[x]]>", "]]>"},
                                            {"<?pi x?>", "<?xml version=\"1.0\"?>", "<!DOCTYPE x>", "<!x>"},
                                            {"&amp;", "&lt;", "&gt;", "&quot;", "&#65;", "&#x41;", "&bogus;", "&"},
                                            {"&#;", "&#0;", "&#xD800;", "&#x10FFFF;", "&#x110000;"},
                                            {"'", "\"", " a=\"1\"", " a='1'"},
                                            {" ", "\n", "\r", "\t"},
                                            {"\xc3\xa9", "\xe2\x82\xac", "\xef\xbb\xbf"}};
const std::string &anyToken(Rng &rng) {
  const std::vector<std::string> &kind = anyOf(rng, kTokens);
  return kind[below(rng, kind.size())];
}
// What may stand between two elements without changing what the file says.
const std::string kBetween[] = {" ",
                                "\n",
                                "\r\n",
                                "\t",
                                "<!-- c -->",
                                "<!---->",
                                "<!-- <file> -->",
                                "<?pi x?>",
                                "<?pi </files>?>",
                                "<!-- </file></files> -->"};
// What CDATA may hold.
const std::string kCData[] = {"", "x", "<file>", "</path>", "</files>", "]]", "&amp;", "\n"};
const std::string kLists[] = {"files", "built_sources"};
const std::string kTagged[] = {"file", "path", "files", "built_sources"};
const std::string kAttributes[] = {" a=\"1\"", " a='1'", " version=\"2\"", " a=\">\"", " a=\"</file>\""};
const std::string kRenamable[] = {"file", "path", "type", "library", "enabled", "mtime", "files", "built_sources"};
// Other names, and the same name with blanks after it.
std::string renamed(Rng &rng, const std::string &name) {
  switch (below(rng, 6)) {
  case 0:
    return static_cast<char>(name[0] - 'a' + 'A') + name.substr(1);
  case 1:
    return name + "s";
  case 2:
    return name.substr(0, name.size() - 1);
  case 3:
    return "x";
  case 4:
    return name + " ";
  default:
    return name + "\n\t";
  }
}
// What an entry may be wrapped in.
const std::pair<std::string, std::string> kWrappers[] = {
    {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?pi ", "?>"}, {"<x>", "</x>"}, {"<file>", "</file>"}};

struct Span {
  std::size_t begin, end;
};

// The long lists of the file as it now stands, from their opening tag to
// past their closing tag; the whole text once none is left.
std::vector<Span> listsOf(const std::string &text) {
  std::vector<Span> lists;
  for (const std::string &name : kLists)
    for (std::size_t at = text.find("<" + name + ">"); at != std::string::npos;
         at = text.find("<" + name + ">", at + 1)) {
      const std::size_t close = text.find("</" + name + ">", at);
      if (close != std::string::npos)
        lists.push_back({at, close + name.size() + 3});
    }
  if (lists.empty())
    lists.push_back({0, text.size()});
  return lists;
}

// A place to edit: most in or right around a list, some anywhere.
std::size_t placeIn(Rng &rng, const std::string &text) {
  if (below(rng, 5) == 0)
    return below(rng, text.size() + 1);
  const std::vector<Span> lists = listsOf(text);
  const Span s = lists[below(rng, lists.size())];
  const std::size_t from = s.begin >= 8 ? s.begin - 8 : 0;
  return std::min(text.size(), from + below(rng, s.end + 8 - from + 1));
}

// The first whole <name>...</name> at or after at, else the first of all.
std::optional<Span> elementFrom(const std::string &text, std::size_t at, const std::string &name = "file") {
  for (std::size_t from : {at, std::size_t{0}}) {
    const std::size_t open = text.find("<" + name + ">", from);
    const std::size_t close = open == std::string::npos ? open : text.find("</" + name + ">", open);
    if (close != std::string::npos)
      return Span{open, close + name.size() + 3};
  }
  return std::nullopt;
}

// A place inside a text (between a '>' and the next '<') at or after at.
std::optional<std::size_t> textFrom(Rng &rng, const std::string &text, std::size_t at) {
  for (std::size_t gt = text.find('>', at); gt != std::string::npos; gt = text.find('>', gt + 1)) {
    const std::size_t lt = text.find('<', gt);
    if (lt != std::string::npos && lt > gt + 1)
      return gt + 1 + below(rng, lt - gt);
  }
  return std::nullopt;
}

// One edit of text; says what it did, or nothing when it found no place.
using Mutation = std::optional<std::string> (*)(Rng &, std::string &);

std::string where(std::size_t pos) { return " at " + std::to_string(pos); }

std::optional<std::string> insertToken(Rng &rng, std::string &text) {
  const std::size_t pos = placeIn(rng, text);
  const std::string &token = anyToken(rng);
  text.insert(pos, token);
  return "insert '" + token + "'" + where(pos);
}

std::optional<std::string> replaceByte(Rng &rng, std::string &text) {
  const std::size_t pos = std::min(placeIn(rng, text), text.size() - 1);
  const std::string &token = anyToken(rng);
  text.replace(pos, 1, token);
  return "replace a byte by '" + token + "'" + where(pos);
}

std::optional<std::string> deleteBytes(Rng &rng, std::string &text) {
  const std::size_t pos = placeIn(rng, text);
  const std::size_t n = 1 + below(rng, 4);
  text.erase(pos, n);
  return "delete " + std::to_string(n) + " byte(s)" + where(pos);
}

// Drops a tag, a closing one for the most part, or puts a token for it.
std::optional<std::string> replaceTag(Rng &rng, std::string &text) {
  const std::size_t lt = text.find(below(rng, 3) ? "</" : "<", placeIn(rng, text));
  const std::size_t gt = lt == std::string::npos ? lt : text.find('>', lt);
  if (gt == std::string::npos)
    return std::nullopt;
  const std::string token = below(rng, 2) ? "" : anyToken(rng);
  text.replace(lt, gt + 1 - lt, token);
  return "put '" + token + "' for a tag" + where(lt);
}

// Renames an element of an entry, at both ends or at its closing tag only.
std::optional<std::string> renameElement(Rng &rng, std::string &text) {
  const std::string &name = anyOf(rng, kRenamable);
  const auto e = elementFrom(text, placeIn(rng, text), name);
  if (!e)
    return std::nullopt;
  const std::string to = renamed(rng, name);
  const bool closeOnly = below(rng, 2);
  text.replace(e->end - name.size() - 1, name.size(), to);
  if (!closeOnly)
    text.replace(e->begin + 1, name.size(), to);
  return "rename <" + name + "> to <" + to + ">" + (closeOnly ? " at its end only" : "") + where(e->begin);
}

std::optional<std::string> attributeOnTag(Rng &rng, std::string &text) {
  const std::string &name = anyOf(rng, kTagged);
  const auto e = elementFrom(text, placeIn(rng, text), name);
  if (!e)
    return std::nullopt;
  const std::string &attr = anyOf(rng, kAttributes);
  text.insert(e->begin + 1 + name.size(), attr);
  return "attribute on <" + name + ">" + where(e->begin);
}

std::optional<std::string> duplicateEntry(Rng &rng, std::string &text) {
  const auto e = elementFrom(text, placeIn(rng, text));
  if (!e)
    return std::nullopt;
  const auto to = elementFrom(text, placeIn(rng, text));
  const std::size_t pos = below(rng, 2) ? e->end : to->begin;
  text.insert(pos, text.substr(e->begin, e->end - e->begin));
  return "copy the entry" + where(e->begin) + " to " + std::to_string(pos);
}

std::optional<std::string> swapEntries(Rng &rng, std::string &text) {
  auto a = elementFrom(text, placeIn(rng, text));
  auto b = a ? elementFrom(text, a->end + below(rng, 600)) : a;
  if (!b || b->begin < a->end)
    return std::nullopt;
  const std::string first = text.substr(a->begin, a->end - a->begin);
  const std::string second = text.substr(b->begin, b->end - b->begin);
  text.replace(b->begin, second.size(), first);
  text.replace(a->begin, first.size(), second);
  return "swap the entries" + where(a->begin) + " and " + std::to_string(b->begin);
}

// Moves the text of an entry's <path> (or all of it) into the next entry.
std::optional<std::string> moveText(Rng &rng, std::string &text) {
  const auto a = elementFrom(text, placeIn(rng, text), "path");
  const auto b = a ? elementFrom(text, a->end, "path") : a;
  if (!b || b->begin < a->end)
    return std::nullopt;
  const std::size_t from = a->begin + 6, length = a->end - 7 - from;
  const std::size_t cut = below(rng, 2) ? length : below(rng, length + 1);
  const std::string moved = text.substr(from, cut);
  const std::size_t to = below(rng, 2) ? b->begin + 6 : b->end - 7;
  text.insert(to, moved);
  text.erase(from, cut);
  return "move " + std::to_string(cut) + " byte(s) of <path>" + where(from) + " to " + std::to_string(to);
}

// Puts an entry, or a list, inside another entry.
std::optional<std::string> nestEntry(Rng &rng, std::string &text) {
  const auto inner = elementFrom(text, placeIn(rng, text));
  const auto outer = elementFrom(text, placeIn(rng, text));
  if (!inner || inner->begin == outer->begin)
    return std::nullopt;
  std::string nested = text.substr(inner->begin, inner->end - inner->begin);
  const int kind = static_cast<int>(below(rng, 3));
  if (kind == 1)
    nested = "<files>" + nested + "</files>";
  else if (kind == 2)
    nested = "<files/>";
  const std::size_t pos = below(rng, 2) ? outer->begin + 6 : outer->end - 7;
  if (kind == 0 && below(rng, 2) && (pos < inner->begin || pos >= inner->end)) {
    text.insert(pos, nested); // moved: taken out where it was
    text.erase(pos < inner->begin ? inner->begin + nested.size() : inner->begin, nested.size());
    return "move the entry" + where(inner->begin) + " into the entry" + where(outer->begin);
  }
  text.insert(pos, nested);
  return "put '" + nested.substr(0, 12) + "...' into the entry" + where(outer->begin);
}

// Empties a list, gives its file set or run a second one, or puts a copy
// where no list belongs.
std::optional<std::string> reshapeList(Rng &rng, std::string &text) {
  const std::string &name = anyOf(rng, kLists);
  const auto list = elementFrom(text, placeIn(rng, text), name);
  if (!list)
    return std::nullopt;
  switch (below(rng, 4)) {
  case 0:
    text.replace(list->begin, list->end - list->begin,
                 below(rng, 2) ? "<" + name + "/>" : "<" + name + "></" + name + ">");
    return "empty <" + name + ">" + where(list->begin);
  case 1:
    text.insert(list->end, "<" + name + "/>");
    return "a second, empty <" + name + ">" + where(list->end);
  case 2:
    text.insert(list->end, text.substr(list->begin, list->end - list->begin));
    return "<" + name + "> twice" + where(list->end);
  default:
    const std::size_t gt = text.find('>', below(rng, text.size()));
    const std::size_t pos = gt == std::string::npos ? text.size() : gt + 1;
    text.insert(pos, text.substr(list->begin, list->end - list->begin));
    return "a copy of <" + name + ">" + where(pos);
  }
}

// Wraps an entry in a comment, CDATA, a processing instruction or another
// element.
std::optional<std::string> wrapEntry(Rng &rng, std::string &text) {
  const auto e = elementFrom(text, placeIn(rng, text));
  if (!e)
    return std::nullopt;
  const auto &[open, close] = anyOf(rng, kWrappers);
  text.insert(e->end, close);
  text.insert(e->begin, open);
  return "wrap the entry" + where(e->begin) + " in " + open + "..." + close;
}

// Edits that keep the file well-formed, most of them what it says too.

std::optional<std::string> betweenElements(Rng &rng, std::string &text) {
  const std::size_t gt = text.find('>', placeIn(rng, text));
  if (gt == std::string::npos)
    return std::nullopt;
  const std::string &piece = anyOf(rng, kBetween);
  text.insert(gt + 1, piece);
  return "insert '" + piece + "' after a tag" + where(gt + 1);
}

std::optional<std::string> cdataInText(Rng &rng, std::string &text) {
  const auto pos = textFrom(rng, text, placeIn(rng, text));
  if (!pos)
    return std::nullopt;
  // Either a part of the text up to the next markup in CDATA, or CDATA of
  // its own.
  std::size_t n = 0;
  if (below(rng, 2))
    while (*pos + n < text.size() && n < 5 && text[*pos + n] != '<' && text[*pos + n] != '&')
      ++n;
  const std::string held = n ? text.substr(*pos, n) : anyOf(rng, kCData);
  text.replace(*pos, n, "<![CDATA[" + held + "]]>");
  return "CDATA '" + held + "' in a text" + where(*pos);
}

std::optional<std::string> entityInText(Rng &rng, std::string &text) {
  const auto pos = textFrom(rng, text, placeIn(rng, text));
  if (!pos || *pos >= text.size())
    return std::nullopt;
  const unsigned char c = static_cast<unsigned char>(text[*pos]);
  if (c == '<' || c == '&' || c >= 0x80)
    return std::nullopt;
  std::ostringstream ref;
  if (below(rng, 2))
    ref << "&#" << static_cast<int>(c) << ';';
  else
    ref << "&#x" << std::hex << static_cast<int>(c) << ';';
  text.replace(*pos, 1, ref.str());
  return "'" + ref.str() + "' for a character" + where(*pos);
}

struct Kind {
  Mutation apply;
  int weight;
};
const Kind kKinds[] = {{insertToken, 6},   {replaceByte, 3},    {deleteBytes, 3},    {replaceTag, 2},
                       {renameElement, 2}, {attributeOnTag, 1}, {duplicateEntry, 2}, {swapEntries, 3},
                       {moveText, 2},      {nestEntry, 2},      {reshapeList, 2},    {betweenElements, 8},
                       {cdataInText, 5},   {entityInText, 5},   {wrapEntry, 2}};

Mutation anyKind(Rng &rng) {
  int total = 0;
  for (const Kind &k : kKinds)
    total += k.weight;
  int pick = static_cast<int>(below(rng, static_cast<std::size_t>(total)));
  for (const Kind &k : kKinds)
    if ((pick -= k.weight) < 0)
      return k.apply;
  return kKinds[0].apply;
}

std::size_t firstDifference(const std::string &a, const std::string &b) {
  return static_cast<std::size_t>(std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first -
                                  a.begin());
}

class SolutionMutationTest : public SolutionFileTest {
protected:
  // Several file sets of a few dozen awkward files each, with libraries
  // and disabled files, and two runs with built sources.
  HPIProject *buildLists() {
    HPIProject *p = buildAwkward(45);
    addAwkwardFiles(*HPITaskUtils::createKernel("k3", HPIKernel::KT_CLC)->createAndGetFileSet(), "k3", 31);
    addAwkwardFiles(*HPITaskUtils::createKernel("k4", HPIKernel::KT_CLC)->createAndGetFileSet(), "k4", 60);
    std::vector<HPIExpSourceStamp> stamps;
    const std::vector<std::string> &odd = awkwardTexts();
    for (std::size_t i = 0; i < 3 * odd.size(); ++i)
      stamps.push_back({path("built/" + odd[i % odd.size()] + std::to_string(i)),
                        1700000000000000000 + 7 * static_cast<std::int64_t>(i)});
    p->getRunMgr()->getRun("link")->getExpInfo()->setBuiltSources(stamps);
    return p;
  }
};

TEST_F(SolutionMutationTest, MutatedFilesReadAsFormerReaderRead) {
  HPIProject *p = buildLists();
  HPIProjectMgr::getGlobalMgr()->saveProject(p);
  const std::string file = p->getProjectFile();
  const std::string saved = slurp(file);
  const std::string unchanged = describe(*p);
  int opened = 0, openedAsSaved = 0, refused = 0, differing = 0;
  Rng rng(kSeed);
  for (int i = 0; i < kCases; ++i) {
    std::string text = saved;
    std::vector<std::string> done;
    const std::size_t edits = below(rng, 3) ? 1 : 2 + below(rng, 3);
    while (done.size() < edits)
      if (auto what = anyKind(rng)(rng, text))
        done.push_back(*what);
    if (below(rng, 40) == 0)
      text.insert(0, "\xef\xbb\xbf");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    const std::string now = outcome([&] { return HPISolutionFile::read(file); });
    const std::string former = outcome([&] { return legacyReadSolution(file); });
    if (now.rfind("refused: ", 0) == 0)
      ++refused;
    else
      ++(now == unchanged ? openedAsSaved : opened);
    if (now == former || ++differing > kMaxReported)
      continue;
    std::string log;
    for (const std::string &d : done)
      log += "\n  " + d;
    const std::size_t from = now.rfind('\n', firstDifference(now, former)) + 1;
    ADD_FAILURE() << "seed " << kSeed << " case " << i << ":" << log << "\nnow:    " << now.substr(from, 300)
                  << "\nformer: " << former.substr(from, 300);
  }
  std::cout << "mutated solution files (seed " << kSeed << "): " << opened + openedAsSaved + refused << " read, "
            << opened + openedAsSaved << " opened (" << openedAsSaved << " as saved), " << refused << " refused, "
            << differing << " read otherwise\n";
  EXPECT_GE(opened + openedAsSaved, kCases / 10);
  EXPECT_GE(opened, kCases / 20);
  EXPECT_GE(refused, kCases / 10);
}

} // namespace
