// HUTProcess: words reach the program unchanged, the output lands in the
// log and the tail, the exit status and signals are told apart, and the
// time limit ends the whole process group, and the log is bounded.
// HUTAtomicFile: whole writes.
#include "HEXError.h"
#include "HUTAtomicFile.h"
#include "HUTProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The tests run real programs such as sh and printf, and judge a run by its Result together with
// the files left in a scratch folder of their own. Logs, markers and links go there, and TearDown
// removes them whether or not the checks held.
class HUTProcessTest : public ::testing::Test {
protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("kelq-hutprocess-" + std::to_string(::getpid()));
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  static std::string read(const fs::path &p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path root;
};

TEST_F(HUTProcessTest, WordsReachTheProgramAsTheyStand) {
  HUTProcess::Options o;
  o.logPath = (root / "log").string();
  o.workDir = root.string();
  // printf repeats its format for each remaining word, so the bars show where words end: "a b"
  // stays one word. Had a shell read the words, the touch commands would have left a or b in root,
  // which is the working folder.
  const HUTProcess::Result r = HUTProcess::run({"printf", "%s|", "$(touch a)", "`touch b`", ";", "a b"}, o);
  EXPECT_TRUE(r.succeeded());
  EXPECT_EQ(read(root / "log"), "$(touch a)|`touch b`|;|a b|");
  EXPECT_EQ(r.tail, "$(touch a)|`touch b`|;|a b|");
  EXPECT_FALSE(fs::exists(root / "a"));
  EXPECT_FALSE(fs::exists(root / "b"));
}

TEST_F(HUTProcessTest, EnvironmentAndFolder) {
  HUTProcess::Options o;
  o.workDir = root.string();
  o.env = {"KELQ_PROBE=one two"};
  const HUTProcess::Result r = HUTProcess::run({"sh", "-c", "printf '%s:%s' \"$KELQ_PROBE\" \"$(pwd)\""}, o);
  EXPECT_EQ(r.tail, "one two:" + fs::canonical(root).string());
}

TEST_F(HUTProcessTest, ExitStatusAndSignalAreReported) {
  HUTProcess::Result exited = HUTProcess::run({"sh", "-c", "exit 3"}, {});
  EXPECT_FALSE(exited.succeeded());
  EXPECT_EQ(exited.exitStatus, 3);
  // $$ is the shell's own process id, so the started program itself dies from the signal. The
  // result gives 9, not the 137 (128 + 9) that a shell would report as a status.
  HUTProcess::Result killed = HUTProcess::run({"sh", "-c", "kill -9 $$"}, {});
  EXPECT_FALSE(killed.succeeded());
  EXPECT_EQ(killed.signal, 9);
}

TEST_F(HUTProcessTest, TimeLimitEndsTheGroup) {
  HUTProcess::Options o;
  o.timeLimit = 1;
  // The child leaves a grandchild behind that would write the marker.
  const std::string marker = (root / "late").string();
  // The foreground sleep keeps the shell alive well past the limit. The marker is due 3 seconds
  // after the start, and the 4 second wait after the run returns goes beyond that, so a grandchild
  // that survived would have written it by then.
  const HUTProcess::Result r = HUTProcess::run({"sh", "-c", "(sleep 3; touch " + marker + ") & sleep 30"}, o);
  EXPECT_TRUE(r.timedOut);
  EXPECT_FALSE(r.succeeded());
  ::sleep(4);
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(HUTProcessTest, ALeftoverChildDoesNotHoldTheRun) {
  HUTProcess::Options o;
  o.timeLimit = 20;
  // The background sleep inherits the output pipe and holds it open after the shell has exited.
  // The end of the run must therefore follow the shell's exit, not the end of file on the pipe.
  const HUTProcess::Result r = HUTProcess::run({"sh", "-c", "sleep 10 & echo done"}, o);
  EXPECT_TRUE(r.succeeded());
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.tail, "done\n");
}

TEST_F(HUTProcessTest, LogKeepsTheFirstBytesAndTellsTheRest) {
  HUTProcess::Options o;
  o.logPath = (root / "log").string();
  o.maxLogBytes = 100;
  std::string echoed;
  o.onOutput = [&echoed](const std::string &data) { echoed += data; };
  // 300000 bytes are more than a pipe usually holds, so the program can finish only if reading
  // goes on after the log is full. Dropping output does not make the run fail.
  const HUTProcess::Result r = HUTProcess::run({"sh", "-c", "head -c 300000 /dev/zero | tr '\\0' x"}, o);
  EXPECT_TRUE(r.succeeded());
  EXPECT_EQ(r.droppedBytes, 300000u - 100u);
  // The callback is bounded like the log: it gets the first 100 bytes and not the closing note.
  // The note comes on top of the limit, so the log file ends up longer than maxLogBytes.
  EXPECT_EQ(echoed, std::string(100, 'x'));
  EXPECT_EQ(read(root / "log"),
            std::string(100, 'x') + "\n[299900 bytes of output dropped after the first 100 bytes]\n");
}

TEST_F(HUTProcessTest, LogIsNeverWrittenThroughALink) {
  const fs::path target = root / "target";
  std::ofstream(target) << "keep";
  fs::create_symlink(target, root / "log");
  HUTProcess::Options o;
  o.logPath = (root / "log").string();
  // A link at the log name stops the run with an error; it is not replaced, as
  // HUTAtomicFile::write does below.
  EXPECT_THROW(HUTProcess::run({"true"}, o), HEXError);
  EXPECT_EQ(read(target), "keep");
}

TEST_F(HUTProcessTest, UnknownProgramIsAnError) {
  // A program that can't be started is reported by the exception, not by a Result with a status
  // such as the shell's 127.
  EXPECT_THROW(HUTProcess::run({"kelq-no-such-program"}, {}), HEXError);
}

TEST_F(HUTProcessTest, AtomicWriteReplacesALinkNotItsTarget) {
  const fs::path target = root / "target";
  std::ofstream(target) << "keep";
  fs::create_symlink(target, root / "file");
  HUTAtomicFile::write((root / "file").string(), "new");
  EXPECT_EQ(read(target), "keep");
  EXPECT_EQ(read(root / "file"), "new");
  EXPECT_FALSE(fs::is_symlink(root / "file"));
  // The parent folder must already exist; write does not make it.
  EXPECT_THROW(HUTAtomicFile::write((root / "missing" / "f").string(), "x"), HEXError);
}

} // namespace
