/*
 * Checks that a solution saved to disk reads back as the same solution, and that what cannot be
 * saved or read is refused without harm to what was there. The tests build a solution, save it
 * through the global project manager, then open the file with a separate manager and compare text
 * descriptions, raw bytes or object links. The former writer and reader serve as the reference:
 * the same solution, or the same edited file, goes through both and the results must agree.
 * Refusals arrive as HEXError, and the tests check parts of its text, or the whole of it where two
 * readers are compared. A table of broken documents, each made from one small good one or written
 * outright, covers the refusals one at a time.
 */
#include "SolutionFileTest.h"

#include "HADAFileMgr.h"
#include "HEXError.h"
#include "HPIClBinaryMgr.h"
#include "HPIComputeUnit.h"
#include "HPIExpRun.h"
#include "HPIKernelMgr.h"
#include "HPIProjRunMgr.h"
#include "HPIProjUtils.h"
#include "HPIProject.h"
#include "HPIProjectMgr.h"
#include "HPISolutionFile.h"
#include "HPITaskUtils.h"
#include "LegacySolutionReader.h"
#include "LegacySolutionXml.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Temporary files a save left beside the solution file.
int tempFilesOf(const std::string &solutionFile) {
  // The folder of the file must exist, since directory_iterator throws on a missing one. The match
  // is on the start of the name, so whatever a save appends after .tmp is still counted, while the
  // solution file and its .lock file are not.
  const fs::path file(solutionFile);
  int n = 0;
  for (const auto &entry : fs::directory_iterator(file.parent_path()))
    if (entry.path().filename().string().rfind(file.filename().string() + ".tmp", 0) == 0)
      ++n;
  return n;
}

// The former writer's output, without the escapes it added where XML needs
// none: quotes in text, and a first blank of a text of blanks only. Any
// other difference in the bytes is a difference in what the file says.
std::string withoutNeedlessEscapes(std::string xml) {
  // The first pair spells out its type so that the bare braces after it can be deduced. Each
  // search resumes after the text just put in: in a&quot;b the escape at 1 becomes one character
  // and the search goes on from 2. The escaped ampersand is left out because XML does need it; a
  // text that literally held an escape was saved with its ampersand escaped, so it does not match
  // here.
  for (const auto &[from, to] : {std::pair<std::string, std::string>{"&quot;", "\""}, {"&apos;", "'"}, {"&#32;", " "}})
    for (std::size_t at = xml.find(from); at != std::string::npos; at = xml.find(from, at + to.size()))
      xml.replace(at, from.size(), to);
  return xml;
}

// The description is taken before the save, so a save that altered the solution in memory while
// writing it would show up too. The last step saves the opened solution over its own file, which
// proves that reading loses nothing the writer puts out.
TEST_F(SolutionFileTest, SavedSolutionOpensWithSameContents) {
  HPIProject *p = buildFilled();
  const std::string before = describe(*p);
  HPIProjectMgr::getGlobalMgr()->saveProject(p);
  EXPECT_FALSE(p->isDirty());
  // The escapes spell the UTF-8 bytes of é. A hex escape runs on over every hex digit that follows
  // it, so this spelling works only because t, the slash and the dot are none; a letter from a to
  // f there would need the literal split.
  ASSERT_TRUE(fs::exists(path("sol_\xc3\xa9t\xc3\xa9/sol_\xc3\xa9t\xc3\xa9.spr")));
  EXPECT_EQ(tempFilesOf(p->getProjectFile()), 0);

  // With a manager of its own, the solution compared below is built from the file and is not the
  // object the global manager has just saved.
  HPIProjectMgr fresh;
  HPIProject *q = fresh.openProject(p->getProjectFile());
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(fresh.getCurrentProject(), q);
  // The opened solution lives where its file is: same parent folder.
  EXPECT_EQ(describe(*q), before);
  // Saving the opened solution again gives the same file.
  const std::string first = slurp(p->getProjectFile());
  fresh.saveProject(q);
  EXPECT_EQ(slurp(p->getProjectFile()), first);
}

// Goes one step further than equal descriptions: the bytes of the second save must match the
// first, so escapes, blanks and the order of the parts have to survive reading as well.
TEST_F(SolutionFileTest, AwkwardSolutionRoundTripsToSameBytes) {
  HPIProject *p = buildAwkward();
  const std::string before = describe(*p);
  HPIProjectMgr::getGlobalMgr()->saveProject(p);
  const std::string first = slurp(p->getProjectFile());
  // Looks at the raw text, since a round trip alone would also pass if writer and reader agreed on
  // leaving ampersands bare. The search text is put together already escaped, so the temporary
  // folder in front of it must need no escaping itself.
  EXPECT_NE(first.find("<path>" + path("src/a&amp;b/f0a&amp;b.cpp") + "</path>"), std::string::npos);

  HPIProjectMgr fresh;
  HPIProject *q = fresh.openProject(p->getProjectFile());
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(describe(*q), before);
  // Only the flag changes, not the contents, so the save that follows must produce the same bytes
  // again.
  q->setDirty(true);
  fresh.saveProject(q);
  EXPECT_EQ(slurp(p->getProjectFile()), first);
}

// The streaming writer says what the property-tree writer said, element for
// element and byte for byte, short of the escapes XML does not need.
TEST_F(SolutionFileTest, SavesWhatFormerWriterSaved) {
  // The builder is a function and not a finished solution, so that each one is built only when its
  // turn in the loop comes, after the one before it has been saved and compared.
  struct Case {
    const char *label;
    std::function<HPIProject *()> build;
  };
  const Case cases[] = {{"new", [&] { return HPITaskUtils::createSolution("fresh", mDir.string(), true, false); }},
                        {"filled", [&] { return buildFilled(); }},
                        {"awkward", [&] { return buildAwkward(); }}};
  for (const Case &c : cases) {
    HPIProject *p = c.build();
    HPIProjectMgr::getGlobalMgr()->saveProject(p);
    // Made from the same object in memory that was just saved, so both texts describe one state.
    // Only the former text is normalised before the comparison: the writer in use must itself put
    // quotes out plain, or the bytes differ.
    const std::string legacy = legacySolutionXml(*p);
    EXPECT_EQ(slurp(p->getProjectFile()), withoutNeedlessEscapes(legacy)) << c.label;
    // Both read back to the same solution.
    const std::string other = path(std::string("legacy_") + c.label);
    // A solution opens only from a folder that bears its name, so the copy needs that level too:
    // the case new, whose solution is called fresh, goes to legacy_new/fresh/fresh.spr.
    const std::string otherFile = other + "/" + p->getName() + "/" + p->getName() + ".spr";
    fs::create_directories(fs::path(otherFile).parent_path());
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before it is opened below. Keeping the stream in a variable would need
    // an explicit close first.
    std::ofstream(otherFile, std::ios::binary) << legacy;
    HPIProjectMgr a, b;
    const std::string described = describe(*a.openProject(p->getProjectFile()));
    // Not const, as its folder is swapped below. The folder must occur in the description: replace
    // throws out_of_range on the npos of a failed find, and it changes the first occurrence only.
    std::string fromLegacy = describe(*b.openProject(otherFile));
    // Only the folder the solution lives in differs.
    fromLegacy.replace(fromLegacy.find(other), other.size(), mDir.string());
    EXPECT_EQ(described, fromLegacy) << c.label;
  }
}

// The reader in use opens what the former property-tree reader opened and
// refuses what it refused, with the same texts: the saved files, edits of
// them along every rule of the format and of XML, and files of other kinds.
TEST_F(SolutionFileTest, ReadsAsFormerReaderRead) {
  // One row is one change to the saved file, made at the first place where from occurs. An empty
  // from leaves the file as saved, and a null one drops it altogether. A row holds no expected
  // result, because the former reader supplies it; a new row needs only a label and the edit.
  struct Edit {
    const char *label;
    const char *from; // null: the whole file is to
    // A std::string because the nul row has to carry its zero byte, which a plain C string would
    // end at.
    std::string to;
  };
  HPIProject *p = buildFilled();
  HPIProjectMgr::getGlobalMgr()->saveProject(p);
  const std::string file = p->getProjectFile();
  const std::string saved = slurp(file);
  // The search skips the file list and file set elements, as their names go on where this one
  // closes. The 7 is the length of the closing tag, which the copy must include: with the entry
  // starting at 500 and its closing tag at 620, the length is 620 + 7 - 500 = 127.
  const std::string firstFile = saved.substr(saved.find("<file>"), saved.find("</file>") + 7 - saved.find("<file>"));
  // Has to be a named variable that outlives the table, because a row below keeps the pointer its
  // c_str() gives.
  const std::string hostPath = "<path>" + path("src/host.cpp") + "</path>";
  const std::string many(300, 'x');
  // The opening XML declaration also has a version, but its value differs, so the version rows
  // reach the one on the document element. Rows that expect success and rows that expect refusal
  // are mixed on purpose of the comparison: both readers must give the same description or the
  // same error text.
  const Edit edits[] = {
      {"as saved", "", ""},
      {"format 1", "version=\"2\"", "version=\"1\""},
      {"version with blanks and sign", "version=\"2\"", "version=\" +2 \""},
      {"version zero", "version=\"2\"", "version=\"0\""},
      {"version newer", "version=\"2\"", "version=\"3\""},
      {"version not a number", "version=\"2\"", "version=\"2x\""},
      {"version twice", "version=\"2\"", "version=\"2\" version=\"9\""},
      {"second attribute", "version=\"2\"", "version=\"2\" mode=\"x\""},
      {"no version", " version=\"2\"", ""},
      {"attribute on a part", "<settings>", "<settings a=\"b\">"},
      {"attribute on a text", "<flags>", "<flags a=\"b\">"},
      {"comment between parts", "<settings>", "<!-- before --><settings><!-- inside -->"},
      {"comment in a text", "<flags>-g", "<flags>-<!-- c -->g"},
      {"text and CDATA joined", "<flags>-g", "<flags><![CDATA[-]]>g<![CDATA[]]>"},
      {"blanks around a text", "<region>OCL_REGION_0", "<region>  OCL_REGION_0 \n"},
      {"blank-only text", "<region>OCL_REGION_0", "<region> \t"},
      {"entities", "<status>Done", "<status>&#68;&#x6f;ne&amp;&bogus;"},
      {"processing instruction in a text", "<status>Done", "<status>Do<?pi x?>ne"},
      {"processing instruction after the document", "</kelq_solution>", "</kelq_solution><?pi x?>"},
      {"unknown markup in a text", "<status>Done", "<status>Do<!x>ne"},
      {"DOCTYPE in a text", "<num_jobs>12", "<num_jobs>1<!DOCTYPE x [ ]>2"},
      {"single-dash markup in a text", "<flags>-g", "<flags>-<!-x>g"},
      {"CDATA in a part", "<settings>", "<settings><![CDATA[ ]]>"},
      {"blanks before the declaration", "<?xml", " \n<?xml"},
      {"element in a text", "<status>Done", "<status>Done<b/>"},
      {"number with blanks", "<num_jobs>12", "<num_jobs> +12\t"},
      {"number with two signs", "<num_jobs>12", "<num_jobs>+-12"},
      {"number negative", "<num_jobs>12", "<num_jobs>-1"},
      {"number too large", "<num_jobs>12", "<num_jobs>99999999999999999999"},
      {"number in hex", "<num_jobs>12", "<num_jobs>0x12"},
      {"number with exponent", "<num_jobs>12", "<num_jobs>1e1"},
      {"margin with exponent", "<kernel_compiler_margin>7.30000019", "<kernel_compiler_margin> 1e1"},
      {"margin infinite", "<kernel_compiler_margin>7.30000019", "<kernel_compiler_margin>inf"},
      {"file type with blanks", "<type>", "<type> "},
      {"file type not a number", "<type>", "<type>x"},
      {"file type unknown", "<type>", "<type>9"},
      {"file path empty", hostPath.c_str(), "<path/>"},
      {"file twice", "</files>", firstFile + "</files>"},
      {"file part missing", "<library>mylib</library>", ""},
      {"file part unknown", "<library>mylib</library>", "<library>mylib</library><size>1</size>"},
      {"bool unknown", "<gcc_host_compile>true", "<gcc_host_compile>True"},
      {"element name case", "<gcc_host_compile>true</gcc_host_compile>", "<Gcc_host_compile>true</Gcc_host_compile>"},
      {"dsa with a comment", "<dsa>ostrel", "<dsa><!-- c -->ostrel"},
      {"dsa unknown", "<dsa>ostrel", "<dsa>x"},
      {"mark with an attribute", "<mark>", "<mark a=\"1\">"},
      {"marks twice", "</stale_marks>", "</stale_marks><stale_marks/>"},
      {"built sources twice", "</built_sources>", "</built_sources><built_sources/>"},
      {"mtime with sign", "<mtime>-42", "<mtime> -42 "},
      {"mtime not a number", "<mtime>-42", "<mtime>-4.2"},
      {"parent with an element", "<parent>host_compile", "<parent><b/>host_compile"},
      {"parent unknown", "<parent>host_compile", "<parent>nowhere"},
      {"long unknown element", "<runs>", "<runs><" + many + "/>"},
      {"mismatched closing tag", "</region>", "</regio>"},
      {"unclosed on a later line", "</kelq_solution>", "\n\n<open>"},
      {"bad entity syntax", "<status>Done", "<status>&#xZZ;"},
      {"doctype and declaration", "<kelq_solution", "<!DOCTYPE x>\n<kelq_solution"},
      {"second document element", "</kelq_solution>", "</kelq_solution><kelq_solution version=\"2\"/>"},
      {"text after the document", "</kelq_solution>", "</kelq_solution>tail"},
      {"empty", nullptr, ""},
      {"blanks only", nullptr, " \n\t"},
      {"comment only", nullptr, "<!-- nothing -->"},
      {"other document", nullptr, "<project version=\"2\"/>"},
      {"not xml", nullptr, "{\"name\": \"s\"}"},
      {"nul", nullptr, std::string("<kelq_solution\0", 15)},
  };
  for (const Edit &e : edits) {
    // Each row starts again from the saved text, so edits never add up from one row to the next.
    std::string text = e.from ? saved : e.to;
    if (e.from && *e.from) {
      // Stops the test if the text to edit is gone from the saved file. Without this, a change in
      // the format would leave a row with nothing to edit.
      const std::size_t at = text.find(e.from);
      ASSERT_NE(at, std::string::npos) << e.label;
      text.replace(at, std::strlen(e.from), e.to);
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    // The count belongs to the class and carries on from row to row, so it is taken just before
    // the read and only the growth is judged.
    const std::size_t readsAgain = HPISolutionFile::readsAgain();
    // A successful read yields the description of the solution, a refusal the word refused and the
    // error text, so one string comparison covers both.
    const std::string now = outcome([&] { return HPISolutionFile::read(file); });
    EXPECT_EQ(now, outcome([&] { return legacyReadSolution(file); })) << e.label;
    if (e.from && !*e.from) {
      // The unedited file is also held against the solution it came from. Agreement between the
      // two readers would not be enough here, as both could drop the same part.
      EXPECT_EQ(now, describe(*p)) << e.label;
      // The file's lists were read an entry at a time, not parsed again whole.
      EXPECT_EQ(HPISolutionFile::readsAgain(), readsAgain) << e.label;
    }
    // An entity error the lists' scan lets through is found by the parser,
    // and its line counted in the file read again whole.
    if (std::string(e.label) == "bad entity syntax") {
      EXPECT_EQ(HPISolutionFile::readsAgain(), readsAgain + 1) << e.label;
    }
  }
}

// The parser recurses once for each level of elements: a file nested
// deeper than it can go is refused, before or after a DOCTYPE, and a deep
// one it can go through is read (and refused here for what it holds).
TEST_F(SolutionFileTest, RefusesElementsNestedTooDeep) {
  const std::string file = path("deep/deep.spr");
  fs::create_directories(fs::path(file).parent_path());
  // Puts the given number of elements one inside the other within the document element, which adds
  // a level of its own: 4000 asked for are 4001 deep, under the limit of 4096, and 200000 are far
  // over it. All are closed again, so depth is the only thing that can stop the parser.
  const auto nested = [](const std::string &head, std::size_t levels) {
    std::string text = head + "<kelq_solution version=\"2\">";
    for (std::size_t i = 0; i < levels; ++i)
      text += "<a>";
    for (std::size_t i = 0; i < levels; ++i)
      text += "</a>";
    return text + "</kelq_solution>";
  };
  const std::string refusal = "refused: Cannot open solution file '" + file +
                              "': not a readable solution file (its elements nest more than 4096 deep)";
  for (const char *head : {"", "<!DOCTYPE x [ <!ELEMENT a ANY> ]>"}) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << nested(head, 200000);
    EXPECT_EQ(outcome([&] { return HPISolutionFile::read(file); }), refusal) << head;
    // Near the limit the file must get through the parser; the refusal then has to come from the
    // format check, and its different text tells the two apart.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << nested(head, 4000);
    EXPECT_EQ(outcome([&] { return HPISolutionFile::read(file); }),
              "refused: Cannot open solution file '" + file + "': unexpected element <a> in <kelq_solution>")
        << head;
  }
}

// Links are stored as names, so opening has to turn them back into pointers. The pointers are
// compared for identity within the opened solution: a kernel, file set or run that was a second
// copy with equal contents would fail.
TEST_F(SolutionFileTest, OpenedSolutionKeepsRelationships) {
  HPIProject *p = buildFilled();
  HPIProjectMgr::getGlobalMgr()->saveProject(p);
  HPIProjectMgr fresh;
  HPIProject *q = fresh.openProject(p->getProjectFile());
  HPIKernel *k = q->getKernelMgr()->getKernel("vadd");
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->getProject(), q);
  EXPECT_EQ(k->getFileSet(), q->getFileMgr()->getFileSet("kernel_vadd"));
  HPIComputeUnit *cu = q->getClBinaryMgr()->getClBinary("bin1")->getComputeUnit("vadd_1");
  ASSERT_NE(cu, nullptr);
  EXPECT_EQ(cu->getKernel(), k);
  EXPECT_EQ(q->getRunMgr()->getRun("host_compile")->getExpInfo()->getSrcSet(), q->getHostSrcSet());
  // Unlike the links around it, this one is compared across the two solutions.
  EXPECT_EQ(q->getHwPlatform(), p->getHwPlatform());
  const auto &parents = q->getRunMgr()->getRun("link_bin1_hw")->getExpInfo()->getParentRuns();
  // Ends the test on any other count, so that the element read next exists.
  ASSERT_EQ(parents.size(), 1u);
  EXPECT_EQ(parents[0], q->getRunMgr()->getRun("host_compile"));
}

// The failure cases: the save throws HEXError, names the solution and
// leaves the earlier file byte for byte.
TEST_F(SolutionFileTest, FailedSaveKeepsOldFile) {
  HPIProject *p = HPITaskUtils::createSolution("keep", mDir.string(), true, false);
  HPIProjectMgr::getGlobalMgr()->saveProject(p);
  const std::string old = slurp(p->getProjectFile());
  // Gives the solution contents that differ from the file, so a save that got through in spite of
  // the lock would show in the bytes.
  p->setHostCflags("changed");
  p->setDirty(true);

  // Another holder of the save lock: the write cannot start.
  const std::string lockPath = p->getProjectFile() + ".lock";
  // There is no O_CREAT, so the lock file must already be there, left by the first save. A flock
  // lock belongs to the open file and not to the process, which is why a descriptor taken here can
  // play the part of another process.
  const int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(lockFd, 0);
  ASSERT_EQ(::flock(lockFd, LOCK_EX), 0);
  try {
    HPIProjectMgr::getGlobalMgr()->saveProject(p);
    FAIL() << "save succeeded";
  } catch (const HEXError &e) {
    EXPECT_NE(std::string(e.what()).find("Cannot save solution 'keep'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("another process"), std::string::npos) << e.what();
  }
  ::close(lockFd);
  EXPECT_EQ(slurp(p->getProjectFile()), old);
  // The change is still only in memory, so the solution must go on counting as unsaved.
  EXPECT_TRUE(p->isDirty());
  EXPECT_EQ(tempFilesOf(p->getProjectFile()), 0);

  // A text the file format cannot carry is refused before anything is written.
  p->setLsfString(std::string("a\0b", 3));
  // The length of 3 given above keeps the zero byte in the string; from the literal alone it would
  // be just a. The lock was released by the close, so this refusal comes from the text.
  EXPECT_THROW(HPIProjectMgr::getGlobalMgr()->saveProject(p), HEXError);
  EXPECT_EQ(slurp(p->getProjectFile()), old);
  EXPECT_EQ(tempFilesOf(p->getProjectFile()), 0);
}

// The folder path runs through a regular file, so it can never be created. Creating the solution
// is outside the expectation and must succeed; it is the save that has to throw, and the file in
// the way must keep its contents. A null solution is refused by the same error type.
TEST_F(SolutionFileTest, SaveIntoUnusableFolderFails) {
  touch("plain_file");
  HPIProject *p = HPITaskUtils::createSolution("s", path("plain_file/sub"), true, false);
  EXPECT_THROW(HPIProjectMgr::getGlobalMgr()->saveProject(p), HEXError);
  EXPECT_EQ(slurp(path("plain_file")), "x");
  EXPECT_THROW(HPIProjectMgr::getGlobalMgr()->saveProject(nullptr), HEXError);
}

// The content is a std::string because some rows hold zero bytes, which would cut a plain C string
// short.
struct BadFile {
  const char *label;
  std::string content;
  std::string expected; // part of the error text
};

// GoogleTest finds this through the namespace of BadFile and prints the label when a row fails, in
// place of the raw contents of the struct.
void PrintTo(const BadFile &b, std::ostream *os) { *os << b.label; }
// ModelFixture already is a test fixture, so only the parameter interface is added to it; that is
// what provides GetParam.
class BadSolutionFileTest : public ModelFixture, public ::testing::WithParamInterface<BadFile> {};

// Every list is empty and every required part present, so it opens as it stands and a row can
// break exactly one thing. It is in format 1 while saves write format 2, so opening it also shows
// that the older format is still read. Its name has to stay s, to match the s/s.spr it is stored
// as.
const std::string kGood = "<kelq_solution version=\"1\"><name>s</name><device/>"
                          "<settings><host_cflags/><ppc_host_cflags/><num_jobs>1</num_jobs><lsf_string/>"
                          "<gcc_host_compile>false</gcc_host_compile><kernel_compiler_margin>15"
                          "</kernel_compiler_margin><hls_pre_tcl/><hls_post_tcl/><debug>off</debug>"
                          "<platform_repo_paths/><valid_dsas/><morvik_params/><morvik_props/></settings>"
                          "<filesets/><kernels/><binaries/><runs/></kelq_solution>";

// Changes the first occurrence only, and from must occur in the good document, since replace
// throws out_of_range otherwise. For instance >false< hits the host compile setting, the first
// false in the text.
std::string replaced(const std::string &from, const std::string &to) {
  std::string s = kGood;
  s.replace(s.find(from), from.size(), to);
  return s;
}

TEST_P(BadSolutionFileTest, IsRefusedWithClearError) {
  const BadFile &bad = GetParam();
  const std::string file = touch("s/s.spr", bad.content);
  HPIProjectMgr mgr;
  // Opened before the bad file, so there is something to lose. It lies under a folder of its own
  // because both files must be called s/s.spr to satisfy the naming rule.
  HPIProject *before = mgr.openProject(touch("ok/s/s.spr", kGood));
  try {
    mgr.openProject(file);
    FAIL() << bad.label << ": opened";
  } catch (const HEXError &e) {
    const std::string text = e.what();
    EXPECT_NE(text.find("Cannot open solution file '" + file + "'"), std::string::npos) << text;
    EXPECT_NE(text.find(bad.expected), std::string::npos) << bad.label << ": " << text;
  }
  // A failed open leaves the open solution in place.
  EXPECT_EQ(mgr.getCurrentProject(), before);
  EXPECT_TRUE(before->isOpen());
}

// The future row is computed from kFormatVersion, so it stays one step ahead when the format moves
// on. Explicit lengths keep the zero bytes: the 5 in nul inside is one NUL and four characters of
// markup. In other name the file stays at s/s.spr while its text says t, hence the demand for
// t/t.spr. Rows for nested lists bring along all the other parts an entry needs, so that the
// reader gets as far as the broken one.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSolutionFileTest,
    ::testing::Values(
        BadFile{"empty", "", "not a solution file"},
        BadFile{"truncated", kGood.substr(0, kGood.size() / 2), "not a readable solution file"},
        BadFile{"binary", std::string("\x00\x01\xff\xfe", 4), "it holds NUL bytes"},
        BadFile{"nul inside", kGood + std::string("\0<x/>", 5), "it holds NUL bytes"},
        BadFile{"foreign", "<project><name>s</name></project>", "not a solution file"},
        BadFile{"json", "{\"name\": \"s\"}", "not a readable solution file"},
        BadFile{"no version", replaced(" version=\"1\"", ""), "no format version"},
        BadFile{"future",
                replaced("version=\"1\"", "version=\"" + std::to_string(HPISolutionFile::kFormatVersion + 1) + "\""),
                "newer version of the tool (format " + std::to_string(HPISolutionFile::kFormatVersion + 1) + ")"},
        BadFile{"bad version", replaced("version=\"1\"", "version=\"one\""), "unknown format version 'one'"},
        BadFile{"missing part", replaced("<kernels/>", ""), "missing element <kernels>"},
        BadFile{"twice", replaced("<runs/>", "<runs/><runs/>"), "given twice"},
        BadFile{"unknown part", replaced("<runs/>", "<runs/><extra/>"), "unexpected element <extra>"},
        BadFile{"bad number", replaced("<num_jobs>1<", "<num_jobs>1x<"), "is not a whole number: '1x'"},
        BadFile{"jobs range", replaced("<num_jobs>1<", "<num_jobs>70000<"), "out of range"},
        BadFile{"bad bool", replaced(">false<", ">maybe<"), "is not true or false"},
        BadFile{"unknown device", replaced("<device/>", "<device>a:b:c:d</device>"), "unknown device 'a:b:c:d'"},
        BadFile{"other name", replaced("<name>s<", "<name>t<"), "must be kept as t/t.spr"},
        BadFile{"bad name", replaced("<name>s<", "<name>..<"), "must be kept as"},
        BadFile{"bad file type",
                replaced("<filesets/>", "<filesets><fileset><name>h</name><enabled>true"
                                        "</enabled><compile_unit_mode>false</compile_unit_mode>"
                                        "<files><file><path>/a.c</path><type>99</type>"
                                        "<library/><enabled>true</enabled></file></files>"
                                        "</fileset></filesets>"),
                "unknown source-file type 99"},
        BadFile{"dangling kernel",
                replaced("<binaries/>", "<binaries><binary><name>b</name><target/><region/>"
                                        "<compute_units><compute_unit><name>c</name><kernel>k"
                                        "</kernel><debug/></compute_unit></compute_units>"
                                        "</binary></binaries>"),
                "unknown kernel 'k'"},
        BadFile{"duplicate kernel",
                replaced("<kernels/>", "<kernels><kernel><name>k</name><type>c</type><fileset/><flags/>"
                                       "<mem_port_data_width/><max_memory_ports>false</max_memory_ports>"
                                       "<profile_type>none</profile_type><kernel_dir/><extracted_kpq/>"
                                       "<generated_kpq/></kernel><kernel><name>k</name><type>c</type>"
                                       "<fileset/><flags/><mem_port_data_width/><max_memory_ports>false"
                                       "</max_memory_ports><profile_type>none</profile_type><kernel_dir/>"
                                       "<extracted_kpq/><generated_kpq/></kernel></kernels>"),
                "already exists"},
        BadFile{"unknown parent run",
                replaced("<runs/>", "<runs><run><name>r</name><dir/><flow/><flow_version/>"
                                    "<srcset/><status/><parents><parent>q</parent></parents>"
                                    "</run></runs>"),
                "unknown parent run 'q'"},
        BadFile{"bad run mtime",
                replaced("<runs/>", "<runs><run><name>r</name><dir/><flow/><flow_version/>"
                                    "<srcset/><status/><parents/><built_sources><file><path>"
                                    "/a.c</path><mtime>soon</mtime></file></built_sources>"
                                    "</run></runs>"),
                "is not a whole number: 'soon'"},
        BadFile{"run marks twice",
                replaced("<runs/>", "<runs><run><name>r</name><dir/><flow/><flow_version/>"
                                    "<srcset/><status/><parents/><stale_marks/><stale_marks/>"
                                    "</run></runs>"),
                "<stale_marks> given twice"}),
    [](const ::testing::TestParamInfo<BadFile> &info) {
      std::string n = info.param.label;
      // Test names may hold only letters, digits and underscores, so bad file type becomes
      // bad_file_type; labels must still differ after that, as names have to be unique. The cast
      // matters because isalnum is undefined for negative char values.
      for (char &c : n)
        if (!isalnum(static_cast<unsigned char>(c)))
          c = '_';
      return n;
    });

// A missing file and a folder given as the file are both refused, and a manager that never opened
// anything still has no current solution afterwards.
TEST_F(SolutionFileTest, MissingFileIsRefused) {
  HPIProjectMgr mgr;
  EXPECT_THROW(mgr.openProject(path("nowhere/nowhere.spr")), HEXError);
  try {
    mgr.openProject(mDir.string());
    FAIL() << "opened a folder";
  } catch (const HEXError &e) {
    EXPECT_NE(std::string(e.what()).find("it is a folder"), std::string::npos) << e.what();
  }
  EXPECT_EQ(mgr.getCurrentProject(), nullptr);
}

} // namespace
