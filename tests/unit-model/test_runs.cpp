// The run model: the runs the build flows keep, their staleness, resets and
// which run folders may be removed.
#include "ModelFixture.h"

#include "HADAFileSet.h"
#include "HADAStaleReasons.h"
#include "HEXError.h"
#include "HPIClBinary.h"
#include "HPIDremcRuns.h"
#include "HPIExpRun.h"
#include "HPIKernel.h"
#include "HPIProjRunMgr.h"
#include "HPIProject.h"
#include "HPIProjectMgr.h"
#include "HPIRunFolders.h"
#include "HPITaskUtils.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Updates the run before asking, then drains the iterator into plain strings, so a test can
// compare the full list of reasons with its order. An empty result means that the run is up to
// date.
std::vector<std::string> reasonsOf(HPIExpRun *run) {
  run->update();
  HADAStaleReasons reasons;
  run->getExpInfo()->getStaleReasons(reasons);
  std::unique_ptr<HSTFwdIter<const HADAStaleReason *>> it(reasons.createStaleReasonIter());
  std::vector<std::string> out;
  while (it->more())
    out.push_back(it->next()->getStaleSummaryString());
  return out;
}

// The raw pointers are filled once per test and never deleted here. The files are really written
// to disk, because the staleness tests change, age and remove them.
class RunsTest : public ModelFixture {
protected:
  // A solution with host file main.cpp, kernel k1 (file k1.c) in binary b1
  // twice and kernel k2 (no files) in b1 once.
  void SetUp() override {
    ModelFixture::SetUp();
    p = HPITaskUtils::createSolution("s", mDir.string(), true, false);
    p->createAndGetHostSrcSet()->addSrcFile(touch("main.cpp"), nullptr, "", true);
    k1 = HPITaskUtils::createKernel("k1", HPIKernel::KT_C);
    k1->createAndGetFileSet()->addSrcFile(touch("k1.c"), nullptr, "", true);
    k2 = HPITaskUtils::createKernel("k2", HPIKernel::KT_C);
    std::string error;
    b1 = HPITaskUtils::createBinary("b1", "", false, error);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use b1 without
    // checking it.
    ASSERT_NE(b1, nullptr) << error;
    ASSERT_NE(HPITaskUtils::createComputeUnit(b1, k1, "cu1", false, error), nullptr) << error;
    ASSERT_NE(HPITaskUtils::createComputeUnit(b1, k2, "cu2", false, error), nullptr) << error;
    // The second unit of k1 comes after k2 on purpose: a list of parent runs taken unit by unit
    // would name k1 twice.
    ASSERT_NE(HPITaskUtils::createComputeUnit(b1, k1, "cu3", false, error), nullptr) << error;
  }

  // Shifts the modification time from its present value, so a test gets a changed file without
  // having to wait for the clock.
  void age(const std::string &file, int seconds) {
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(seconds));
  }

  HPIProject *p = nullptr;
  HPIKernel *k1 = nullptr;
  HPIKernel *k2 = nullptr;
  HPIClBinary *b1 = nullptr;
};

TEST_F(RunsTest, FlowsMakeNamedRunsWithFoldersAndParents) {
  HPIExpRun *host = HPIDremcRuns::updateHostRun(*p);
  // Updating the link run also makes the compile runs of the kernels in the binary, which is why
  // both can be looked up by name below.
  HPIExpRun *link = HPIDremcRuns::updateLinkRun(*b1, "hw_emu");
  EXPECT_EQ(host->getName(), "host_compile");
  EXPECT_EQ(host->getExpInfo()->getSrcSet(), p->getHostSrcSet());
  EXPECT_EQ(link->getName(), "link_b1_hw_emu");
  EXPECT_EQ(link->getExpInfo()->getSrcSet(), nullptr);
  HPIExpRun *c1 = p->getRunMgr()->getRun("compile_k1_hw_emu");
  HPIExpRun *c2 = p->getRunMgr()->getRun("compile_k2_hw_emu");
  ASSERT_NE(c1, nullptr);
  ASSERT_NE(c2, nullptr);
  EXPECT_EQ(c1->getExpInfo()->getSrcSet(), k1->getFileSet());
  // One parent per kernel, in compute-unit order.
  EXPECT_EQ(link->getExpInfo()->getParentRuns(), (std::vector<HPIExpRun *>{c1, c2}));
  for (HPIExpRun *run : {host, link, c1, c2}) {
    std::string dir;
    run->getRunDir(dir);
    EXPECT_EQ(dir, HPIRunFolders::getRunDir(*p, run->getName()));
    EXPECT_TRUE(fs::is_directory(dir)) << dir;
    EXPECT_EQ(run->getStatusText(), "Not started");
  }
  EXPECT_EQ(c1->getStrategy()->getFlow()->getName(), "kernel_compile_hw_emu");
  EXPECT_EQ(link->getStrategy()->getFlow()->getVersion(), HPIDremcRuns::kFlowVersion);

  // The same calls again, with the flow word in capitals, find the same
  // runs; a second flow makes its own.
  EXPECT_EQ(HPIDremcRuns::updateLinkRun(*b1, "HW_EMU"), link);
  EXPECT_EQ(HPIDremcRuns::updateHostRun(*p), host);
  HPIDremcRuns::updateLinkRun(*b1, HPIDremcRuns::flowWord(HPICTypes::CFT_CpuEmulation));
  // One host run, plus a link run and two compile runs for each of the two flows: 1 + 3 + 3 = 7.
  // The repeated calls above added none.
  EXPECT_EQ(p->getRunMgr()->runCount(), 7u);
  EXPECT_EQ(HPIDremcRuns::flowWord(HPICTypes::CFT_System), "hw");
  EXPECT_EQ(HPIDremcRuns::flowWord(HPICTypes::CFT_Unknown), "");

  // A kernel that gains its file set later hands it to its run.
  HADAFileSet *set2 = k2->createAndGetFileSet();
  EXPECT_EQ(HPIDremcRuns::updateKernelRun(*k2, "hw_emu"), c2);
  // The run was made while k2 had no file set; updating it again keeps the run object and only
  // fills in the set.
  EXPECT_EQ(c2->getExpInfo()->getSrcSet(), set2);
}

TEST_F(RunsTest, StalenessFollowsSourcesAndParents) {
  HPIExpRun *link = HPIDremcRuns::updateLinkRun(*b1, "sw_emu");
  HPIExpRun *c1 = p->getRunMgr()->getRun("compile_k1_sw_emu");
  c1->setFinished(true);
  // The parent ran after the link run was made: the link run is behind.
  EXPECT_EQ(reasonsOf(link), (std::vector<std::string>{"Parent run 'compile_k1_sw_emu' has run since"}));
  // Finishing the link run after its parent clears the reason. The order matters, since a parent
  // finished later puts the child behind again.
  link->setFinished(true);
  EXPECT_TRUE(reasonsOf(c1).empty());
  EXPECT_TRUE(reasonsOf(link).empty());
  EXPECT_EQ(link->getStatusText(), "Completed");

  // Makes two changes at once: k1.c gets a newer time than the recorded one, and k1.h joins the
  // set without being in the record.
  age(path("k1.c"), 5);
  touch("k1.h");
  k1->getFileSet()->addSrcFile(path("k1.h"), nullptr, "", true);
  EXPECT_EQ(reasonsOf(c1),
            (std::vector<std::string>{"Source file '" + path("k1.c") + "' was modified since the last run",
                                      "Source file '" + path("k1.h") + "' was added since the last run"}));
  // The child does not repeat the file reasons of its parent; it gives one line saying that the
  // parent is out of date.
  EXPECT_EQ(reasonsOf(link), (std::vector<std::string>{"Parent run 'compile_k1_sw_emu' is out of date"}));

  // Finishing again records the present sources, k1.h included. Deleting that file afterwards
  // therefore leaves "missing" as the only reason.
  c1->setFinished(true);
  fs::remove(path("k1.h"));
  EXPECT_EQ(reasonsOf(c1), (std::vector<std::string>{"1 source file(s) of 'kernel_k1' missing on disk"}));
  // Once k1.h has left the set it no longer counts as missing, but the record still has it, so the
  // reason becomes "removed".
  k1->getFileSet()->removeSrcFiles({k1->getFileSet()->findSrcFile(path("k1.h"))});
  EXPECT_EQ(reasonsOf(c1),
            (std::vector<std::string>{"Source file '" + path("k1.h") + "' was removed since the last run"}));

  // A failed run keeps what it recorded before.
  c1->setFinished(false);
  EXPECT_EQ(c1->getStatusText(), "Failed");
  EXPECT_TRUE(c1->getExpInfo()->hasBuiltSources());
}

TEST_F(RunsTest, CircularParentsEndTheUpdate) {
  HPIExpRun *a = p->getRunMgr()->createRun("a", "", "f", "1", nullptr);
  HPIExpRun *b = p->getRunMgr()->createRun("b", "", "f", "1", nullptr);
  a->getExpInfo()->addParentRun(b);
  b->getExpInfo()->addParentRun(a);
  // The mark is the one real reason in the circle: a is stale only through b.
  b->getExpInfo()->addStaleMark("marked");
  EXPECT_EQ(reasonsOf(a), (std::vector<std::string>{"Parent run 'b' is out of date"}));
  // b's own update meets b again through a and stops there.
  EXPECT_EQ(reasonsOf(b), (std::vector<std::string>{"marked"}));
}

TEST_F(RunsTest, ResetIsRefusedWhileBusyAndMarksChildren) {
  HPIExpRun *link = HPIDremcRuns::updateLinkRun(*b1, "hw");
  HPIExpRun *c1 = p->getRunMgr()->getRun("compile_k1_hw");
  c1->setFinished(true);
  link->setFinished(true);

  // One run is running and its child is queued, so a reset of c1 meets two obstacles. Both are
  // reported, not just the first, and the refused reset leaves status and recorded sources as they
  // were.
  c1->setRunning();
  link->setQueued();
  HSTVector<std::string> messages;
  EXPECT_FALSE(p->getRunMgr()->resetRun(c1, "", messages, true, false));
  EXPECT_EQ(messages, (HSTVector<std::string>{"Run 'compile_k1_hw' is running", "Child run 'link_b1_hw' is queued"}));
  EXPECT_EQ(c1->getStatusText(), "Running");
  EXPECT_TRUE(c1->getExpInfo()->hasBuiltSources());

  // Parent first, then child, so that the link run is not behind before the reset.
  c1->setFinished(true);
  link->setFinished(true);
  // Emptied so that the check below speaks for the next reset alone.
  messages.clear();
  EXPECT_TRUE(p->getRunMgr()->resetRun(c1, "", messages, true, false));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(c1->getStatusText(), "Not started");
  EXPECT_FALSE(c1->getExpInfo()->hasBuiltSources());
  // The reset dropped the recorded sources, and a run without them reports no reason although its
  // set still holds k1.c.
  EXPECT_TRUE(reasonsOf(c1).empty());
  EXPECT_EQ(reasonsOf(link), (std::vector<std::string>{"Parent run 'compile_k1_hw' was reset"}));
  // Resetting again leaves one mark, not two.
  EXPECT_TRUE(p->getRunMgr()->resetRun(c1, "", messages, true, false));
  EXPECT_EQ(link->getExpInfo()->getStaleMarks().size(), 1u);
}

// A reset asked to save leaves the solution file holding the reset run.
TEST_F(RunsTest, ResetSavesWhenAsked) {
  HPIExpRun *link = HPIDremcRuns::updateLinkRun(*b1, "hw");
  link->setFinished(true);
  // This save puts the finished link run into the file before it has a mark, so the mark read back
  // below can only come from the save made by the reset.
  HPIProjectMgr::getGlobalMgr()->saveProject(p);
  HSTVector<std::string> messages;
  ASSERT_TRUE(p->getRunMgr()->resetRun(p->getRunMgr()->getRun("compile_k1_hw"), "", messages, true, true));
  // A manager of its own reads the file anew; the objects in memory would show the mark even if
  // nothing had been written.
  HPIProjectMgr fresh;
  HPIProject *q = fresh.openProject(p->getProjectFile());
  HPIExpRun *again = q->getRunMgr()->getRun("link_b1_hw");
  ASSERT_NE(again, nullptr);
  // The child keeps its status and recorded sources through its parent's reset; only the mark is
  // added.
  EXPECT_EQ(again->getStatusText(), "Completed");
  EXPECT_EQ(again->getExpInfo()->getStaleMarks(), (std::vector<std::string>{"Parent run 'compile_k1_hw' was reset"}));
  EXPECT_TRUE(again->getExpInfo()->hasBuiltSources());
}

TEST_F(RunsTest, RemovableRunFolders) {
  // Gives k1 a folder below the kernels folder, which the last two refused cases depend on.
  k1->setKernelDirs(p->getKernelsDir());
  // canonical() fails on a path that does not exist, so the folder is made first. Accepted folders
  // come back in resolved form, hence the expected values are built from the resolved path.
  fs::create_directories(p->getProjectDir());
  const std::string sol = fs::canonical(p->getProjectDir()).string();
  const std::string runs = HPIRunFolders::getRunsDir(*p);
  fs::create_directories(sol + "/elsewhere");
  // The link sits inside the solution but points to the folder above it, so "/up/other" looks
  // inside by its text and resolves to a place outside.
  fs::create_directory_symlink(mDir, sol + "/up");
  EXPECT_EQ(HPIRunFolders::getRemovableRunDir(*p, runs + "/x"), sol + "/runs/x");
  // The ".." is resolved even though "missing" does not exist: runs/missing/../y becomes runs/y.
  EXPECT_EQ(HPIRunFolders::getRemovableRunDir(*p, runs + "/missing/../y"), sol + "/runs/y");
  // Each case pairs a folder with a part of the expected message, so a refusal for another reason
  // fails too. For example, runs/../.. climbs from runs to the solution and then to its parent,
  // while the solution folder itself does not count as inside.
  const struct {
    std::string dir;
    const char *why;
  } refused[] = {
      {"", "has no run folder"},
      {sol, "is not inside the solution folder"},
      {sol + "/runs/../..", "is not inside the solution folder"},
      {mDir.string(), "is not inside the solution folder"},
      {"/", "is not inside the solution folder"},
      {sol + "/up/other", "is not inside the solution folder"},
      {sol + "/kernels", "holds"},
      {sol + "/kernels/k1", "holds"},
  };
  for (const auto &c : refused) {
    try {
      HPIRunFolders::getRemovableRunDir(*p, c.dir);
      // Reached only when nothing was thrown. It records the failure and lets the loop go on to
      // the remaining cases.
      ADD_FAILURE() << "accepted '" << c.dir << "'";
    } catch (const HEXError &e) {
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << c.dir << ": " << e.what();
    }
  }
}

} // namespace
