// Bad design files are refused with a message naming the place; none crashes.

#include "synth/Design.h"
#include "synth/DesignError.h"
#include "synth/DesignLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Feeds faulty JSON to the design loader and checks the text of the DesignError that comes back.
// Table rows pass through designWith, which wraps a functions array in a valid header, then
// errorOf, which turns the outcome into a string that the parameterised test searches for the
// row's message. The LoaderFile tests cover what does not fit a row: header and file faults, many
// keys, deep nesting and damaged bytes. The loader's wording is pinned here, so a reworded message
// must be changed in both places.
struct BadCase {
  const char *name;
  const char *functions; // the "functions" array of the design
  const char *message;   // expected part of the error text
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadCase.
// Without it a parameter would be printed as raw bytes instead of the row's name.
void PrintTo(const BadCase &c, std::ostream *os) { *os << c.name; }

// The text is pasted in unescaped and only the root object is closed after it. A row can therefore
// end its array early and add further root keys, as top_missing does with "top" after the closing
// bracket.
std::string designWith(const std::string &functions) {
  return R"({"format": "kelq-design", "version": 1, "functions": )" + functions + "}";
}

// Only DesignError becomes text. An exception of another type passes through to GoogleTest and
// fails the test, so a wrong exception type shows up too.
std::string errorOf(const std::string &text) {
  try {
    synth::parseDesign(text, "bad.json");
  } catch (const synth::DesignError &e) {
    return e.what();
  }
  // No expected message contains this text, so a design that is read without complaint fails the
  // search and the failure output says why.
  return "(accepted)";
}

// One message comes back per design, so a row with two faults also pins which is found first:
// first_duplicate_named repeats name before ports repeats type, and name is expected. Several
// numbers sit just past a limit: in span_past_end an operation at state 2 with span 2 would need
// states 2 and 3 where the function has 2, and in constant_too_wide 300 is above 255, the largest
// value 8 bits hold.
const BadCase kBad[] = {
    {"no_functions", "[]", "bad.json: /: the design has no functions"},
    {"unknown_key", R"([{"name": "f", "colour": 1}])", "/functions/0: unknown key 'colour'"},
    {"name_not_string", R"([{"name": 3}])", "/functions/0/name: expected a string"},
    {"bad_type", R"([{"name": "f", "return": "int"}])", "/functions/0/return: 'int' is not a type"},
    {"zero_width", R"([{"name": "f", "return": "i0"}])", "/functions/0/return: integer width 0"},
    {"bad_direction", R"([{"name": "f", "ports": [{"name": "a", "type": "i8", "dir": "up"}]}])",
     "/functions/0/ports/0/dir: 'up' is not in, out or inout"},
    {"duplicate_value", R"([{"name": "f", "ports": [{"name": "a", "type": "i8"}, {"name": "a", "type": "i8"}]}])",
     "/functions/0/ports/1: a second value named 'a'"},
    {"unknown_operand",
     R"([{"name": "f", "blocks": [{"name": "b", "ops": [{"name": "x", "op": "add", "type": "i8", "args": ["q", 1]}]}]}])",
     "/functions/0/blocks/0/ops/0/args/0: no value named 'q'"},
    {"unknown_opcode", R"([{"name": "f", "blocks": [{"name": "b", "ops": [{"op": "frobnicate"}]}]}])",
     "/functions/0/blocks/0/ops/0/op: 'frobnicate' is not an operation name"},
    {"state_out_of_range",
     R"([{"name": "f", "states": 2, "blocks": [{"name": "b", "ops": [{"op": "ret", "state": 3}]}]}])",
     "/functions/0/blocks/0/ops/0: state 3 is not one of 1 to 2"},
    {"span_past_end",
     R"([{"name": "f", "states": 2, "blocks": [{"name": "b", "ops": [{"name": "x", "op": "add", "type": "i8", "args": [1, 2], "state": 2, "span": 2}]}]}])",
     "span 2 from state 2 runs past the last state"},
    {"result_without_name",
     R"([{"name": "f", "blocks": [{"name": "b", "ops": [{"op": "add", "type": "i8", "args": [1, 2]}]}]}])",
     "an operation with a result needs a name"},
    {"terminator_not_last", R"([{"name": "f", "blocks": [{"name": "b", "ops": [{"op": "ret"}, {"op": "ret"}]}]}])",
     "/functions/0/blocks/0/ops/0: a terminator must be the last operation"},
    {"constant_too_wide",
     R"([{"name": "f", "blocks": [{"name": "b", "ops": [{"name": "x", "op": "add", "type": "i8", "args": [{"int": 300, "type": "i8"}, 1]}]}]}])",
     "/functions/0/blocks/0/ops/0/args/0: 300 does not fit in 8 bits"},
    {"call_arity",
     R"([{"name": "g", "ports": [{"name": "a", "type": "i8"}]}, {"name": "f", "blocks": [{"name": "b", "ops": [{"op": "call", "callee": "g"}]}]}])",
     "/functions/1/blocks/0/ops/0: calls 'g' with 0 arguments; it has 1 ports"},
    {"unknown_callee", R"([{"name": "f", "blocks": [{"name": "b", "ops": [{"op": "call", "callee": "nope"}]}]}])",
     "no function named 'nope'"},
    {"recursion",
     R"([{"name": "f", "blocks": [{"name": "b", "ops": [{"op": "call", "callee": "g"}]}]}, {"name": "g", "blocks": [{"name": "b", "ops": [{"op": "call", "callee": "f"}]}]}, {"name": "t"}])",
     "recursive calls are not synthesisable"},
    {"phi_without_blocks",
     R"([{"name": "f", "blocks": [{"name": "b", "ops": [{"name": "p", "op": "phi", "type": "i8", "args": [1]}]}]}])",
     "a phi needs one incoming block per operand"},
    {"overlapping_pipelines", R"([{"name": "f", "states": 3, "pipelines": [{"states": [1, 2]}, {"states": [2, 3]}]}])",
     "/functions/0/pipelines/1: state 2 is already in a pipeline"},
    {"bad_literal", R"([{"name": "f", "blocks": [{"name": "b", "ops": [{"op": "ret", "pred": [["ghost"]]}]}]}])",
     "/functions/0/blocks/0/ops/0/pred product 0 literal 0: no value named 'ghost'"},
    {"element_past_end",
     R"([{"name": "f", "ports": [{"name": "m", "type": "i8", "array": 2, "interface": "memory"}], "blocks": [{"name": "b", "ops": [{"name": "x", "op": "load", "type": "i8", "args": [{"elem": "m", "index": 2}]}]}]}])",
     "element 2 is past the end of 'm'"},
    {"global_missing", R"([{"name": "f", "ports": [{"name": "g", "global": true}]}])",
     "/functions/0/ports/0: no global named 'g'"},
    {"function_like_global", R"([{"name": "g"}], "globals": [{"name": "g", "type": "i8"}])",
     "/functions/0: a global is named 'g' too"},
    {"top_missing", R"([{"name": "f"}], "top": "main")", "top: no function named 'main'"},
    {"too_many_states", R"([{"name": "f", "states": 2000000000}])", "/functions/0: 2000000000 states are more than"},
    {"huge_array", R"([{"name": "f", "ports": [{"name": "m", "type": "i8", "array": 2000000000}]}])",
     "/functions/0/ports/0: an array of 2000000000 elements is larger than"},
    {"huge_width", R"([{"name": "f", "return": "i16000000"}])",
     "/functions/0/return: integer width 16000000 is more than"},
    {"duplicate_key", R"([{"name": "f", "name": "g"}])",
     "bad.json: /functions/0/name: the key 'name' is given twice in one object"},
    {"duplicate_key_after_siblings",
     R"([{"name": "f", "blocks": [{"name": "b", "ops": [{"op": "ret", "args": [1, [2], {"int": 3}]}, {"op": "ret", "op": "ret"}]}]}])",
     "bad.json: /functions/0/blocks/0/ops/1/op: the key 'op' is given twice in one object"},
    {"first_duplicate_named", R"([{"name": "f", "name": "g", "ports": [{"type": "i8", "type": "i8"}]}])",
     "bad.json: /functions/0/name: the key 'name' is given twice in one object"},
    {"branch_shape", R"([{"name": "f", "blocks": [{"name": "b", "ops": [{"op": "br", "targets": ["b", "b"]}]}]}])",
     "a branch has one target, or a condition and two targets"},
    // Addresses a model cannot print: the shapes beside the refused
    // designs of the model writer's suite.
    {"gep_of_pointer_port",
     R"([{"name": "f", "ports": [{"name": "p", "type": "i8", "pointer": true}], "blocks": [{"name": "b", "ops": [{"name": "g", "op": "getelementptr", "type": "i8", "pointer": true, "args": ["p", 0]}, {"name": "v", "op": "load", "type": "i8", "args": ["g"]}]}]}])",
     "/ops/0/args/0: the port 'p' is a pointer to one value; load and store through 'p' itself"},
    {"gep_of_gep",
     R"([{"name": "f", "blocks": [{"name": "b", "ops": [{"name": "a", "op": "alloca", "type": "i8", "array": 4}, {"name": "g", "op": "getelementptr", "type": "i8", "pointer": true, "args": ["a", 0, 1]}, {"name": "h", "op": "getelementptr", "type": "i8", "pointer": true, "args": ["g", 0]}]}]}])",
     "/ops/2/args/0: 'g' is an element address; take the element with one getelementptr of the array"},
    {"gep_first_index_not_zero",
     R"([{"name": "f", "blocks": [{"name": "b", "ops": [{"name": "a", "op": "alloca", "type": "i8", "array": 4}, {"name": "g", "op": "getelementptr", "type": "i8", "pointer": true, "args": ["a", 1, 0]}]}]}])",
     "/ops/1/args/1: the first index of getelementptr of an array must be the constant 0"},
    {"gep_three_indices",
     R"([{"name": "f", "blocks": [{"name": "b", "ops": [{"name": "a", "op": "alloca", "type": "i8", "array": 4}, {"name": "g", "op": "getelementptr", "type": "i8", "pointer": true, "args": ["a", 0, 0, 0]}]}]}])",
     "/ops/1: getelementptr of the array 'a' takes two indices (0 and the element), not 3"},
    {"gep_of_another_type",
     R"([{"name": "f", "blocks": [{"name": "b", "ops": [{"name": "a", "op": "alloca", "type": "i8", "array": 4}, {"name": "g", "op": "getelementptr", "type": "i16", "pointer": true, "args": ["a", 0, 0]}]}]}])",
     "/ops/1: getelementptr of 'a' points at i8, not i16"},
    {"gep_of_pointer_array",
     R"([{"name": "f", "blocks": [{"name": "b", "ops": [{"name": "a", "op": "alloca", "type": "i8", "array": 4, "pointer": true}, {"name": "g", "op": "getelementptr", "type": "i8", "pointer": true, "args": ["a", 0, 0]}]}]}])",
     "/ops/1/args/0: the alloca 'a' is an array of pointers"},
    {"load_of_memory_pointer",
     R"([{"name": "f", "ports": [{"name": "m", "type": "i8", "pointer": true, "interface": "memory"}], "blocks": [{"name": "b", "ops": [{"name": "v", "op": "load", "type": "i8", "args": ["m"]}]}]}])",
     "/ops/0/args/0: the memory port 'm' has no \"array\""},
    {"element_of_memory_port",
     R"([{"name": "f", "ports": [{"name": "m", "type": "i8", "array": 2, "interface": "memory"}], "blocks": [{"name": "b", "ops": [{"name": "v", "op": "load", "type": "i8", "args": [{"elem": "m", "index": 1}]}]}]}])",
     "/ops/0/args/0: reach an element of 'm' through getelementptr [m, 0, 1]"},
    {"store_to_value_port",
     R"([{"name": "f", "ports": [{"name": "o", "type": "i8", "dir": "out"}], "blocks": [{"name": "b", "ops": [{"op": "store", "args": [{"int": 1, "type": "i8"}, "o"]}]}]}])",
     "/ops/0/args/1: the port 'o' passes a value, not a pointer; write it with ifwrite"},
    {"store_to_fifo",
     R"([{"name": "f", "ports": [{"name": "q", "type": "i8", "pointer": true, "dir": "out", "interface": "fifo"}], "blocks": [{"name": "b", "ops": [{"op": "store", "args": [{"int": 1, "type": "i8"}, "q"]}]}]}])",
     "/ops/0/args/1: the FIFO port 'q' is written with ifwrite, not with store"},
    {"load_without_address",
     R"([{"name": "f", "blocks": [{"name": "b", "ops": [{"name": "v", "op": "load", "type": "i8"}]}]}])",
     "/ops/0: load takes one operand, its address, not 0"},
};

class LoaderErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(LoaderErrorTest, RefusedWithPlace) {
  const BadCase &c = GetParam();
  std::string text = errorOf(designWith(c.functions));
  // A substring search lets a row leave out the file prefix, the start of the path or the end of a
  // message, such as the limit that follows "states are more than".
  EXPECT_NE(text.find(c.message), std::string::npos) << text;
}

// The row name becomes the last part of the test name. GoogleTest requires these names to be
// unique and made of letters, digits and underscores, so a new row must keep to that.
INSTANTIATE_TEST_SUITE_P(Table, LoaderErrorTest, ::testing::ValuesIn(kBad),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LoaderFile, HeaderAndFileFaults) {
  EXPECT_NE(errorOf("{").find("bad.json: not valid JSON"), std::string::npos);
  EXPECT_NE(errorOf("[1]").find("bad.json: /: expected an object"), std::string::npos);
  // Each of these two headers has one wrong field, so the message shows which check refused it.
  // Neither has functions, so the header has to be judged before their absence.
  EXPECT_NE(errorOf(R"({"format": "other", "version": 1})").find("not a design file"), std::string::npos);
  EXPECT_NE(errorOf(R"({"format": "kelq-design", "version": 99})").find("/version: version 99 is newer"),
            std::string::npos);
  try {
    synth::loadDesignFile("/nonexistent/dir/design.json");
    // FAIL returns from the test, so the folder case below is not run if the missing file is
    // accepted.
    FAIL() << "accepted a missing file";
  } catch (const synth::DesignError &e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/dir/design.json: cannot open"), std::string::npos);
  }
  // A folder opens as a file but cannot be read: that is said, not taken
  // for an empty design.
  try {
    synth::loadDesignFile(KELQ_DEMO_DIR);
    FAIL() << "accepted a folder";
  } catch (const synth::DesignError &e) {
    EXPECT_NE(std::string(e.what()).find("cannot read the design file"), std::string::npos) << e.what();
  }
}

// An object of many keys is checked as one of few: a key given twice among
// them is named, and the next object at the same depth starts afresh.
TEST(LoaderFile, DuplicateKeysAmongManyKeys) {
  std::string many;
  for (int i = 0; i < 40; ++i)
    many += (i ? ", " : "") + std::string("\"k") + std::to_string(i) + "\": " + std::to_string(i);
  // The list already holds k3, so the added key is its second use. These keys are not valid in a
  // function either, yet the repeat is what is reported: duplicates are looked for before key
  // names are judged.
  EXPECT_NE(errorOf(designWith("[{" + many + ", \"k3\": 0}]")).find("/functions/0/k3: the key 'k3' is given twice"),
            std::string::npos);
  // The first object has unknown keys of its own, but the repeat in the second is named, so the
  // search for duplicates goes past the first function before that function is judged.
  EXPECT_NE(errorOf(designWith("[{" + many + "}, {\"name\": \"f\", \"name\": \"g\"}]"))
                .find("/functions/1/name: the key 'name' is given twice"),
            std::string::npos);
  // k0 appears once in each object, which is no duplicate. If keys carried over between objects,
  // this would report k0 as given twice instead of unknown.
  EXPECT_NE(errorOf(designWith("[{" + many + "}, {\"k0\": 1}]")).find("/functions/0: unknown key 'k0'"),
            std::string::npos);
}

// Nesting is counted from the root and named at the value that goes past
// the bound, after an object and a number in the same array.
TEST(LoaderFile, NestingBoundNamesThePlace) {
  auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  std::string zeros;
  for (int i = 0; i < 62; ++i)
    zeros += "/0";
  // The root object is level 1, the functions array 2 and the outermost added array 3, so 63
  // arrays reach level 65, one past the bound. The innermost lies 62 steps below /functions/2,
  // hence the 62 zeros. The 7 is also wrong but is not reported, so depth is checked before
  // element types.
  EXPECT_EQ(errorOf(designWith(R"([{"name": "f"}, 7, )" + nested(63) + "]")),
            "bad.json: /functions/2" + zeros + ": values nest more than 64 deep");
  // One array fewer ends at level 64, which is allowed, and the complaint moves on to the 7.
  // Together the two cases fix the bound from both sides.
  EXPECT_NE(errorOf(designWith(R"([{"name": "f"}, 7, )" + nested(62) + "]")).find("/functions/1: expected an object"),
            std::string::npos);
}

// Every prefix of a valid design and every single-character damage is
// either read or refused with a DesignError; nothing else escapes.
TEST(LoaderFile, DamagedFilesNeverCrash) {
  std::ifstream in(KELQ_DEMO_DIR "/mac.json");
  std::stringstream buf;
  buf << in.rdbuf();
  const std::string good = buf.str();
  // An empty text would make the loop run zero times and the test pass without trying anything.
  ASSERT_FALSE(good.empty());
  const char damage[] = {'"', '1', '-', '{', ']', 'x', ' '};
  for (std::size_t i = 0; i < good.size(); ++i) {
    std::vector<std::string> variants = {good.substr(0, i)};
    // Where the character already equals d, the variant is the undamaged file. At the last
    // position substr(i + 1) starts at the end of the string, which is allowed and gives an empty
    // tail.
    for (char d : damage)
      variants.push_back(good.substr(0, i) + d + good.substr(i + 1));
    for (const std::string &v : variants) {
      try {
        synth::parseDesign(v, "damaged.json");
      } catch (const synth::DesignError &e) {
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with the file name given to parseDesign.
        EXPECT_EQ(std::string(e.what()).rfind("damaged.json", 0), 0u) << e.what();
      }
    }
  }
}

} // namespace
