// Identifier cleaning, generated names and string-literal escaping.
#include "fsmd/CasNames.h"
#include "fsmd/DesignInfo.h"

#include <llvm/Support/raw_ostream.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace {

// Pins down how arbitrary names and bytes become text that can stand in generated C++ code. The
// table of cases drives formatString, and the later tests cover the functions that add a prefix,
// escape a literal or return fixed and numbered names. Two kinds of mapping must not be confused:
// formatString may send different inputs to the same result, while formatValueName has to keep
// different inputs apart. getPrefix carries a counter from call to call, so its test compares two
// consecutive results instead of fixed texts.
struct FormatCase {
  const char *label;
  const char *input;
  bool stripScope;
  const char *expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label for a parameter
// instead of the bytes of the struct.
void PrintTo(const FormatCase &c, std::ostream *os) { *os << c.label; }
class FormatStringTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatStringTest, CleansInPlace) {
  const FormatCase &c = GetParam();
  std::string s = c.input;
  // Comparing addresses shows that the returned reference is the argument itself, so callers may
  // use either one.
  std::string &result = fsmd::formatString(s, c.stripScope);
  EXPECT_EQ(&result, &s) << "formatString must work in place";
  EXPECT_EQ(s, c.expected) << "input '" << c.input << "' stripScope " << c.stripScope;
}

// Labels become part of the test names, so they must be unique and use just letters, digits and
// underscores. With stripping on, the text up to the first scope separator goes and each remaining
// bad byte becomes one underscore: "x::y::z" leaves "y::z" and then "y__z". The two bytes of the
// accented letter therefore give two underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatStringTest,
    ::testing::Values(
        FormatCase{"empty_stripped", "", true, ""}, FormatCase{"empty_kept", "", false, ""},
        FormatCase{"plain", "plain_name", true, "plain_name"}, FormatCase{"scope_kept", "a::b", false, "a__b"},
        FormatCase{"scope_stripped", "a::b", true, "b"}, FormatCase{"scope_only", "::", true, ""},
        FormatCase{"punctuation", "ns::a-b.c", true, "a_b_c"}, FormatCase{"two_scopes", "x::y::z", true, "y__z"},
        FormatCase{"scoped_punctuation", "top::add-1.a", true, "add_1_a"},
        // A leading digit gets the underscore at the end, not in front.
        FormatCase{"leading_digit", "7seg", true, "7seg_"}, FormatCase{"leading_digit_short", "3d", true, "3d_"},
        // The scope is stripped after the digit test, on the original text.
        FormatCase{"digit_then_scope", "1::x", true, "x_"},
        // Characters that cannot stand in an identifier never reach the code.
        FormatCase{"space", "a b", true, "a_b"}, FormatCase{"quotes", "x\";system(\"rm", true, "x__system__rm"},
        FormatCase{"control_characters", "tab\there\n", false, "tab_here_"},
        FormatCase{"utf8", "caf\xc3\xa9", false, "caf__"}, FormatCase{"brackets", "a<b>[c]", false, "a_b__c_"}),
    [](const ::testing::TestParamInfo<FormatCase> &info) { return std::string(info.param.label); });

TEST(FormatIdentifierTest, IdentityOnValidNamesAndAlwaysAnIdentifier) {
  EXPECT_EQ(fsmd::formatIdentifier("foo"), "foo");
  EXPECT_EQ(fsmd::formatIdentifier("_cas_x"), "_cas_x");
  EXPECT_EQ(fsmd::formatIdentifier("ns::foo"), "foo");
  // formatString turns "3d" into "3d_", which still starts with a digit. The underscore in front
  // is what makes it an identifier.
  EXPECT_EQ(fsmd::formatIdentifier("3d"), "_3d_");
  // Empty input, or a scope with nothing after it, still has to yield a usable name.
  EXPECT_EQ(fsmd::formatIdentifier(""), "_");
  EXPECT_EQ(fsmd::formatIdentifier("::"), "_");
}

TEST(GenerateNameTest, PrefixesTheFormattedName) {
  EXPECT_EQ(fsmd::GenerateName("top::add-1.a"), "Vuro_Sim_add_1_a");
  // The prefix already supplies a leading letter, so "3d" gains just the trailing underscore and
  // no second one in front.
  EXPECT_EQ(fsmd::GenerateName("3d"), "Vuro_Sim_3d_");
  EXPECT_EQ(fsmd::GenerateName(""), "Vuro_Sim_");
}

TEST(EscapeStringLiteralTest, NothingCanEndTheLiteral) {
  struct {
    // A std::string with an explicit length can hold the NUL case: its 5 bytes include the zero
    // and the x after it, which a plain C string would cut off.
    std::string input;
    std::string expected;
  } cases[] = {
      {"g0", "g0"},
      {"", ""},
      {"a\"b", "a\\\"b"},
      {"back\\slash", "back\\\\slash"},
      {"line\nend\ttab\r", "line\\nend\\ttab\\r"},
      {std::string("nul\0x", 5), "nul\\000x"},
      // Octal escapes stop after three digits, so a digit after stays a digit.
      {"\x01"
       "7",
       "\\0017"},
      {"\xc3\xa9", "\\303\\251"},
  };
  // A failure reports the input's size, since the bytes themselves may be unprintable.
  for (const auto &c : cases)
    EXPECT_EQ(fsmd::escapeStringLiteral(c.input), c.expected) << "input of " << c.input.size() << " bytes";
}

TEST(SignalNamesTest, HandshakeAndReturnPortNames) {
  EXPECT_EQ(fsmd::getStartSignalName(), "_cas_start");
  EXPECT_EQ(fsmd::getResetSignalName(), "_cas_reset");
  EXPECT_EQ(fsmd::getDoneSignalName(), "_cas_done");
  EXPECT_EQ(fsmd::getReadySignalName(), "_cas_ready");
  EXPECT_EQ(fsmd::getClkSignalName(), "_cas_clk");
  // Index 0 carries no number, later ones append it. The function argument may be null here
  // because the name does not depend on it.
  EXPECT_EQ(fsmd::getReturnPortName(nullptr, 0), "ret_result");
  EXPECT_EQ(fsmd::getReturnPortName(nullptr, 1), "ret_result1");
  EXPECT_EQ(fsmd::getReturnPortName(nullptr, 2), "ret_result2");
}

TEST(GetPrefixTest, NumbersTemporariesInSequence) {
  // Other code in the same process may have advanced the counter already, so the starting number
  // is unknown.
  const std::string first = fsmd::getPrefix();
  const std::string second = fsmd::getPrefix();
  ASSERT_EQ(first.rfind("__auto_temp_", 0), 0u) << first;
  ASSERT_EQ(first.back(), '_');
  // The prefix "__auto_temp_" is 12 characters long, and stoul stops at the closing underscore.
  // For "__auto_temp_7_" this reads 7, so the next call must give "__auto_temp_8_". The assertions
  // above ensure there is a prefix to skip.
  const unsigned n = static_cast<unsigned>(std::stoul(first.substr(12)));
  EXPECT_EQ(second, "__auto_temp_" + std::to_string(n + 1) + "_");
}

TEST(OperationAttributeTest, PrintsDepthAndIteration) {
  std::string text;
  llvm::raw_string_ostream os(text);
  os << fsmd::OperationAttribute{3, -1};
  os.flush();
  EXPECT_EQ(text, " depth: 3 pipeIteration: -1");
  const fsmd::OperationAttribute fresh;
  EXPECT_EQ(fresh.depth, -1);
  EXPECT_EQ(fresh.pipeIteration, -1);
}

TEST(FormatValueNameTest, KeepsIdentifiersAndMapsTheRestApart) {
  for (const char *kept : {"a", "x_1", "_tmp", "Sum", "integer", "classes"})
    EXPECT_EQ(fsmd::formatValueName(kept), kept);
  EXPECT_EQ(fsmd::formatValueName(""), "");
  // A mapped name is the prefix followed by the text, with each bad byte written as an underscore
  // and two lower-case hex digits. '$' is 0x24, so "$in" becomes "_qrv_id_" plus "_24in".
  EXPECT_EQ(fsmd::formatValueName("$in"), "_qrv_id__24in");
  EXPECT_EQ(fsmd::formatValueName("a[0]"), "_qrv_id_a_5b0_5d");
  // A reserved word has no bad bytes, so the prefix alone moves it out of the way.
  EXPECT_EQ(fsmd::formatValueName("int"), "_qrv_id_int");
  // Names that could only clash: the same bytes but an underscore, a name
  // that already carries the prefix, reserved and module-own names.
  const char *tricky[] = {"a-b", "a_b",  "a b",  "a_2db",     "_qrv_id_a_2db", "_qrv_id_int", "int",
                          "3x",  "x3",   "this", "return",    "class",         "my var",      "__LINE__",
                          "_Ab", "wait", "DOUT", "sensitive", "a__b",          "\xff"};
  std::set<std::string> seen;
  // insert reports false when an earlier name already produced the same identifier, so a single
  // pass finds a clash between any two entries.
  for (const char *name : tricky) {
    const std::string id = fsmd::formatValueName(name);
    EXPECT_TRUE(seen.insert(id).second) << name << " maps to " << id << ", which another name took";
    ASSERT_FALSE(id.empty());
    EXPECT_FALSE(id[0] >= '0' && id[0] <= '9') << id;
    // isalnum is undefined for negative values, and plain char may be signed, hence the cast.
    for (char c : id)
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_') << id;
  }
}

TEST(FormatValueNameTest, MapsEveryReservedWordAndKeepsItsNeighbours) {
  const char *reserved[] = {
      "alignas",     "alignof",   "and",        "and_eq",    "asm",      "auto",         "bitand",
      "bitor",       "bool",      "break",      "case",      "catch",    "char",         "char8_t",
      "char16_t",    "char32_t",  "class",      "compl",     "concept",  "const",        "consteval",
      "constexpr",   "constinit", "const_cast", "continue",  "co_await", "co_return",    "co_yield",
      "decltype",    "default",   "delete",     "do",        "double",   "dynamic_cast", "else",
      "enum",        "explicit",  "export",     "extern",    "false",    "float",        "for",
      "friend",      "goto",      "if",         "inline",    "int",      "long",         "mutable",
      "namespace",   "new",       "noexcept",   "not",       "not_eq",   "nullptr",      "operator",
      "or",          "or_eq",     "private",    "protected", "public",   "register",     "reinterpret_cast",
      "requires",    "return",    "short",      "signed",    "sizeof",   "static",       "static_assert",
      "static_cast", "struct",    "switch",     "template",  "this",     "thread_local", "throw",
      "true",        "try",       "typedef",    "typeid",    "typename", "union",        "unsigned",
      "using",       "virtual",   "void",       "volatile",  "wchar_t",  "while",        "xor",
      "xor_eq",      "DOUT",      "mainThread", "sensitive", "wait",     "next_trigger", "name"};
  for (const char *word : reserved) {
    // rfind with position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(fsmd::formatValueName(word).rfind("_qrv_id_", 0), 0u) << word;
    // The same letters one longer or shorter are plain names.
    for (const std::string &near : {std::string(word) + "s", std::string(word).substr(1), std::string("q") + word}) {
      // A neighbour may be reserved itself: "xor" without its first letter is "or". Such words are
      // skipped here, as the outer loop checks them on their own.
      if (std::find(std::begin(reserved), std::end(reserved), near) == std::end(reserved)) {
        EXPECT_EQ(fsmd::formatValueName(near), near);
      }
    }
  }
  // Matching is case-sensitive: "int" is mapped but "Int" and "INT" are kept.
  for (const char *kept : {"Int", "INT", "Wait", "dout", "mainthread", "x", "i"})
    EXPECT_EQ(fsmd::formatValueName(kept), kept);
}

} // namespace
