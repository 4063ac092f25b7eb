#include "ComMsgMgr.h"
#include "HEXError.h"
#include "HPAParamMgr.h"
#include "HTCErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One format with its arguments and the full text expected. The label also serves as the test
// name, so it is limited to letters, digits and underscores.
struct FormatCase {
  const char *label;
  const char *format;
  std::vector<std::string> args;
  const char *expected;
};

void PrintTo(const FormatCase &c, std::ostream *os) { *os << c.label; }
class MessageFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(MessageFormat, FillsCatalogueWording) {
  const FormatCase &c = GetParam();
  // For "@60-376@%s" with "/x/y.spr", the id becomes the prefix "[60-376] " and the catalogue
  // wording takes the place of the "%s" part before the argument is filled in.
  EXPECT_EQ(ComMsgMgr::formatText(c.format, c.args), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, MessageFormat,
    ::testing::Values(
        FormatCase{"three_arguments",
                   "@60-437@%s%s%s",
                   {"a.cl", "c", "k1"},
                   "[60-437] File 'a.cl' is not a source type of a 'c' kernel; kernel 'k1'."},
        FormatCase{"one_argument", "@60-376@%s", {"/x/y.spr"}, "[60-376] Solution file '/x/y.spr' does not exist."},
        // Too few arguments: the wording keeps its placeholders, nothing is read past the list.
        FormatCase{"too_few_arguments", "@60-234@%s%s", {"host"}, "[60-234] Adding host file '%s'."},
        // More arguments than placeholders: the rest is still shown.
        FormatCase{
            "too_many_arguments", "@60-376@%s", {"p", "extra"}, "[60-376] Solution file 'p' does not exist. extra"},
        // An id without catalogue wording uses the format itself.
        FormatCase{"id_without_wording", "@99-9@%s and %s", {"x", "y"}, "[99-9] x and y"},
        // A bare "%s" format carries the text unchanged, even with % inside.
        FormatCase{"bare_text", "%s", {"100% done %s"}, "100% done %s"}),
    [](const ::testing::TestParamInfo<FormatCase> &info) { return std::string(info.param.label); });

class MessageLog : public ::testing::Test {
protected:
  // Log and quiet state outlive a single test, so both are cleared before the new sink starts to
  // collect lines.
  void SetUp() override {
    ComMsgMgr::clearLog();
    ComMsgMgr::resetTclQuiet();
    ComMsgMgr::setSink([this](const std::string &line) { printed.push_back(line); });
  }
  // The sink holds a pointer to this fixture, so it must be gone before the fixture is destroyed.
  void TearDown() override {
    ComMsgMgr::setSink(nullptr);
    ComMsgMgr::resetTclQuiet();
  }
  std::vector<std::string> printed;
};

TEST_F(MessageLog, PrintsLevelAndKeepsEntry) {
  ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::CriticalWarning, "@60-437@%s%s%s", {"f.c", "clc", "k"});
  ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Info, "@60-234@%s%s", {"host", "f.c"});
  ASSERT_EQ(printed.size(), 2u);
  // The level is put in front only when the line is printed; formatText alone starts with the id.
  EXPECT_EQ(printed[0], "CRITICAL WARNING: [60-437] File 'f.c' is not a source type of a 'clc' kernel; kernel 'k'.");
  EXPECT_EQ(printed[1], "INFO: [60-234] Adding host file 'f.c'.");
  ASSERT_EQ(ComMsgMgr::log().size(), 2u);
  // The entry keeps id, group and raw arguments apart, so a message can be looked up without
  // parsing its text.
  EXPECT_EQ(ComMsgMgr::log()[0].id, "60-437");
  EXPECT_EQ(ComMsgMgr::log()[0].group, "vexa");
  EXPECT_EQ(ComMsgMgr::log()[0].args, (std::vector<std::string>{"f.c", "clc", "k"}));
  EXPECT_EQ(ComMsgMgr::count("60-234"), 1u);
}

TEST_F(MessageLog, QuietLogsWithoutPrinting) {
  ComMsgMgr::setTclQuiet();
  ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Warning, "@59-1@%s", {"*.c"});
  ComMsgMgr::resetTclQuiet();
  ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Warning, "@59-1@%s", {"*.h"});
  // Quiet mode affects printing only: both messages are logged, and the printed flag records which
  // of them reached the sink.
  ASSERT_EQ(ComMsgMgr::log().size(), 2u);
  EXPECT_FALSE(ComMsgMgr::log()[0].printed);
  EXPECT_TRUE(ComMsgMgr::log()[1].printed);
  EXPECT_EQ(printed, (std::vector<std::string>{"WARNING: [59-1] No objects matched '*.h'."}));
}

// The log keeps the newest entries up to its limit, oldest first; the
// dropped ones still count, per id and in all, until the log is cleared.
TEST_F(MessageLog, KeepsTheNewestEntriesAndCountsTheDropped) {
  ComMsgMgr::setTclQuiet();
  const std::size_t extra = 3;
  const std::size_t sent = ComMsgMgr::kLogLimit + extra;
  for (std::size_t i = 0; i < sent; ++i)
    ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Warning, i % 2 ? "@59-1@%s" : "@60-376@%s",
                       {std::to_string(i)});
  ASSERT_EQ(ComMsgMgr::log().size(), ComMsgMgr::kLogLimit);
  EXPECT_EQ(ComMsgMgr::droppedCount(), extra);
  EXPECT_EQ(ComMsgMgr::log().front().args, (std::vector<std::string>{std::to_string(extra)}));
  EXPECT_EQ(ComMsgMgr::log().back().args, (std::vector<std::string>{std::to_string(sent - 1)}));
  EXPECT_EQ(ComMsgMgr::count("60-376"), (sent + 1) / 2);
  EXPECT_EQ(ComMsgMgr::count("59-1"), sent / 2);
  EXPECT_TRUE(printed.empty());

  ComMsgMgr::clearLog();
  EXPECT_EQ(ComMsgMgr::droppedCount(), 0u);
  EXPECT_EQ(ComMsgMgr::count("60-376"), 0u);
  ComMsgMgr::sendMsg(__FILE__, __LINE__, "vexa", ComMsgMgr::Warning, "@60-376@%s", {"again"});
  EXPECT_EQ(ComMsgMgr::count("60-376"), 1u);
  EXPECT_EQ(ComMsgMgr::log().size(), 1u);
}

TEST(Errors, ThrownMessageCarriesCatalogueText) {
  try {
    // The message object is wrapped in a HEXAll and then in a HEXError, and it is caught as
    // HEXAll. The text, level prefix included, must survive both steps.
    throw HEXError(HEXAll(
        ComMsgMgrInstance::createInstance(__FILE__, __LINE__, "vexa", ComMsgMgr::Error, "@60-376@%s", {"s.spr"})));
  } catch (const HEXAll &e) {
    EXPECT_STREQ(e.what(), "ERROR: [60-376] Solution file 's.spr' does not exist.");
  }
  HTCErrors::not_implemented ni;
  EXPECT_STREQ(ni.what(), "not implemented");
  // Reading the text through the base reference shows that handlers for HEXError get the derived
  // error's wording.
  const HEXError &asBase = ni;
  EXPECT_STREQ(asBase.what(), "not implemented");
  // The option name is passed without its dash; the message adds it.
  EXPECT_STREQ(HTCErrors::invalid_option_value("kernel", "k1").what(), "Invalid value 'k1' for option '-kernel'.");
}

TEST(Params, DefaultsTypesAndUnknownNames) {
  HPAParamMgr &p = HPAParamMgr::instance();
  // The manager is a single shared instance, so values left by other tests must go before defaults
  // can be checked.
  p.resetAll();
  EXPECT_FALSE(HPAParamMgr::getBool("tcl.disableCollections"));
  EXPECT_TRUE(HPAParamMgr::getBool("kpq.enableVersionCheck"));
  EXPECT_EQ(HPAParamMgr::get("project.defaultLibrary"), "work");
  HPAParamMgr::set("tcl.disableCollections", "1");
  EXPECT_TRUE(HPAParamMgr::getBool("tcl.disableCollections"));
  // The value was set as "1" but reads back as "true": accepted spellings of a boolean are stored
  // in one form.
  EXPECT_EQ(HPAParamMgr::get("tcl.disableCollections"), "true");
  EXPECT_THROW(HPAParamMgr::set("tcl.disableCollections", "maybe"), HEXError);
  EXPECT_TRUE(HPAParamMgr::getBool("tcl.disableCollections")) << "a refused value changes nothing";
  // The whole text must be a number; leading digits followed by other characters are refused.
  EXPECT_THROW(HPAParamMgr::set("tcl.collectionResultDisplayLimit", "12x"), HEXError);
  EXPECT_THROW(HPAParamMgr::get("no.such"), HEXError);
  EXPECT_THROW(HPAParamMgr::set("no.such", "1"), HEXError);
  p.reset("tcl.disableCollections");
  EXPECT_FALSE(HPAParamMgr::getBool("tcl.disableCollections"));
}

TEST(Params, BoolReferenceFollowsSetsAndResets) {
  HPAParamMgr &p = HPAParamMgr::instance();
  p.resetAll();
  // The reference is taken once and read after every change, so set, reset and resetAll must all
  // update the same variable in place. Replacing the storage would leave callers with a stale
  // value.
  const bool &flag = p.boolRef("tcl.disableCollections");
  EXPECT_FALSE(flag);
  HPAParamMgr::set("tcl.disableCollections", "on");
  EXPECT_TRUE(flag);
  p.resetAll();
  EXPECT_FALSE(flag);
  HPAParamMgr::set("tcl.disableCollections", "yes");
  p.reset("tcl.disableCollections");
  EXPECT_FALSE(flag);
  EXPECT_THROW(p.boolRef("tcl.collectionResultDisplayLimit"), HEXError) << "not a boolean parameter";
  EXPECT_THROW(p.boolRef("project.defaultLibrary"), HEXError);
  EXPECT_THROW(p.boolRef("no.such"), HEXError);
  // The reference above is refused because of the parameter's type, while getBool fails here on
  // the text it finds.
  EXPECT_THROW(HPAParamMgr::getBool("project.defaultLibrary"), HEXError) << "the text 'work' is no boolean";
}

} // namespace
