#include "HPISolutionLists.h"

#include <gtest/gtest.h>

#include <boost/property_tree/detail/rapidxml.hpp>

#include <cstring>
#include <string>
#include <vector>

namespace {

namespace rx = boost::property_tree::detail::rapidxml;

constexpr char kRoot[] = "kelq_solution";

std::string entry(const std::string &path) {
  return "<file><path>" + path + "</path><type>1</type><library/><enabled>true</enabled></file>";
}

// A document with one list in each place lists are: two file sets and a
// run's built sources, around the given list of the first set.
std::string document(const std::string &firstList) {
  return "<?xml version=\"1.0\"?>\n<kelq_solution version=\"2\">\n  <name>s</name>\n"
         "  <filesets>\n    <fileset>\n      <name>a</name>\n      <files>" +
         firstList + "</files>\n    </fileset>\n    <fileset>\n      <name>b</name>\n      <files>\n" +
         entry("/b/1.c") + "\n" + entry("/b/2.c") +
         "\n      </files>\n    </fileset>\n  </filesets>\n"
         "  <runs><run><name>r</name><built_sources><file><path>/b/1.c</path><mtime>4</mtime></file>"
         "</built_sources></run></runs>\n</kelq_solution>\n";
}

struct Hidden {
  std::vector<std::size_t> entries; // of each list hidden
  std::size_t treeEntries = 0;      // entry elements the parser still sees
};

// The entry elements in the tree the parser makes of text; -1 when it
// refuses the text.
long treeEntries(std::vector<char> text) {
  rx::xml_document<char> doc;
  try {
    doc.parse<rx::parse_comment_nodes>(text.data());
  } catch (const rx::parse_error &) {
    return -1;
  }
  long n = 0;
  std::vector<const rx::xml_node<char> *> pending{&doc};
  while (!pending.empty()) {
    const rx::xml_node<char> *node = pending.back();
    pending.pop_back();
    for (const rx::xml_node<char> *c = node->first_node(); c; c = c->next_sibling()) {
      if (c->type() == rx::node_element && std::strcmp(c->name(), HPISolutionLists::kEntry) == 0)
        ++n;
      pending.push_back(c);
    }
  }
  return n;
}

// Hides the lists of text, checks that the parser takes the rest as it
// takes the text, counts what it still sees of the entries, and checks
// that uncovering gives the text back.
Hidden hideAndParse(const std::string &text) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  const long before = treeEntries(buffer);
  const HPISolutionLists::Found found = HPISolutionLists::scan(buffer.data(), kRoot, true);
  EXPECT_FALSE(found.tooDeep);
  const std::vector<HPISolutionLists::List> &lists = found.lists;
  Hidden hidden;
  for (const HPISolutionLists::List &list : lists)
    hidden.entries.push_back(list.entries);
  const long after = treeEntries(buffer);
  EXPECT_EQ(after < 0, before < 0) << text;
  if (after >= 0)
    hidden.treeEntries = static_cast<std::size_t>(after);
  for (const HPISolutionLists::List &list : lists)
    HPISolutionLists::uncover(buffer.data(), list);
  EXPECT_EQ(std::string(buffer.data(), text.size()), text);
  return hidden;
}

// Every list of plain entries is hidden whole, wherever the markup around
// it puts quotes, brackets or look-alike elements.
TEST(SolutionListsTest, HidesListsOfPlainEntries) {
  struct Case {
    const char *label;
    std::string text;
    std::vector<std::size_t> entries;
    std::size_t seen = 0; // entries the parser still sees
  };
  const std::string two = "\n" + entry("/a/x&amp;y &lt;z&gt; &quot;&apos;") + "  \n\t" + entry("/a/2.c") + "\n";
  const Case cases[] = {
      {"plain", document(two), {2, 2, 1}},
      {"self-closing and empty parts", document("<file/><file><path>/p</path><x/><y></y></file>"), {2, 2, 1}},
      {"empty list", document(""), {2, 1}},
      {"byte order mark", "\xef\xbb\xbf" + document(two), {2, 2, 1}},
      {"markup in attributes and comments around",
       "<!-- <kelq_solution><filesets><fileset><files><file/> -->" +
           document(two).replace(document(two).find("<fileset>"), 9, "<fileset a=\"<files>\" b='>'>"),
       {2, 2, 1}},
      {"lists in CDATA and PIs are text",
       document(two).replace(document(two).find("<name>a</name>"), 14,
                             "<name><![CDATA[<files><file/></files>]]></name><?p <files><file/></files>?>"),
       {2, 2, 1}},
      {"closing names are not checked outside entries",
       document(two).replace(document(two).find("</filesets>"), 11, "</x >"),
       {2, 2, 1}},
      {"a list elsewhere is no list",
       "<kelq_solution><files>" + entry("/x") + "</files><filesets><files>" + entry("/y") +
           "</files></filesets></kelq_solution>",
       {},
       2},
  };
  for (const Case &c : cases) {
    const Hidden hidden = hideAndParse(c.text);
    EXPECT_EQ(hidden.entries, c.entries) << c.label;
    EXPECT_EQ(hidden.treeEntries, c.seen) << c.label;
  }
}

// A list the scan cannot vouch for is left to the parser whole; a text
// the scan does not follow hides nothing.
TEST(SolutionListsTest, LeavesWhatItCannotVouchFor) {
  struct Case {
    const char *label;
    std::string list;                 // the first set's list
    std::vector<std::size_t> entries; // of the lists still hidden
  };
  const std::string e = entry("/a/1.c");
  const Case cases[] = {
      {"attribute on an entry", "<file a=\"1\"><path>/p</path></file>" + e, {2, 1}},
      {"attribute on a part", "<file><path a='1'>/p</path></file>", {2, 1}},
      {"blank in a tag", "<file ><path>/p</path></file>", {2, 1}},
      {"comment among entries", e + "<!-- c -->" + e, {2, 1}},
      {"comment in an entry", "<file><path>/p<!-- c --></path></file>", {2, 1}},
      {"escaped comment end in a text", "<file><path>a--&gt;b</path></file>" + e, {2, 2, 1}},
      {"comment end in a text, raw", "<file><path>a-->b</path></file>", {2, 1}},
      {"numeric entity", "<file><path>&#65;</path></file>", {2, 1}},
      {"bare ampersand", "<file><path>a&b</path></file>", {2, 1}},
      {"CDATA in an entry", "<file><path><![CDATA[x]]></path></file>", {2, 1}},
      {"PI in an entry", "<file><path>a<?p?>b</path></file>", {2, 1}},
      {"closing name differs in an entry", "<file><path>/p</pat></file>", {2, 1}},
      {"text among entries", e + "x" + e, {2, 1}},
      {"other element among entries", e + "<other/>" + e, {2, 1}},
      {"entry of another name", "<File/>" + e, {2, 1}},
      {"unclosed entry", "<file><path>/p</path>", {}},
      {"DOCTYPE", e + "<!DOCTYPE x>", {}},
      {"end of text inside a comment", e + "<!-- x", {}},
      {"bad closing tag", e + "</ files>", {}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(hideAndParse(document(c.list)).entries, c.entries) << c.label;
  EXPECT_TRUE(hideAndParse("<kelq_solution>").entries.empty());
  EXPECT_TRUE(hideAndParse("text").entries.empty());
}

// Nesting is counted through every kind of markup, up to the limit.
TEST(SolutionListsTest, FindsTooDeepNesting) {
  const auto deep = [](std::size_t levels, const std::string &level) {
    std::string text;
    for (std::size_t i = 0; i < levels; ++i)
      text += level;
    return text;
  };
  struct Case {
    std::string text;
    bool tooDeep;
  };
  const Case cases[] = {
      {deep(HPISolutionLists::kMaxDepth, "<a>"), false},
      {deep(HPISolutionLists::kMaxDepth + 1, "<a>"), true},
      {deep(HPISolutionLists::kMaxDepth + 1, "<a b='<c>'><!-- <d> --><?p <e>?><![CDATA[<f>]]>"), true},
      {"<!DOCTYPE x [<!ENTITY y '<[z]>'>]>" + deep(HPISolutionLists::kMaxDepth + 1, "<a>"), true},
      {deep(HPISolutionLists::kMaxDepth * 2, "<a/>"), false},
      {deep(HPISolutionLists::kMaxDepth * 2, "<a></a>"), false},
      // A syntax error first: the parser stops there too.
      {"<a><b c=d>" + deep(HPISolutionLists::kMaxDepth + 1, "<a>"), false},
  };
  for (const Case &c : cases) {
    std::vector<char> buffer(c.text.begin(), c.text.end());
    buffer.push_back('\0');
    EXPECT_EQ(HPISolutionLists::scan(buffer.data(), kRoot, true).tooDeep, c.tooDeep) << c.text.substr(0, 60);
  }
}

TEST(SolutionListsTest, EntryEnds) {
  struct Case {
    std::string text;
    long end; // -1: none
  };
  const Case cases[] = {
      {"<file/>tail", 7},
      {"<file></file>", 13},
      {"<file><a>x&lt;</a><b/></file><file/>", 29},
      {"<file><a><b><c>deep</c></b></a></file>", 38},
      {"<file><a>x</b></file>", -1},
      {"<file><a>&#65;</a></file>", -1},
      {"<file><a>x</a>", -1},
      {"<file", -1},
      {"<file><a x='1'/></file>", -1},
      {"<file></file >", -1},
  };
  for (const Case &c : cases) {
    const char *end = HPISolutionLists::entryEnd(c.text.c_str());
    EXPECT_EQ(end ? end - c.text.c_str() : -1, c.end) << c.text;
  }
}

} // namespace
