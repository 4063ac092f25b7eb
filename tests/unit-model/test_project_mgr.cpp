/*
 * Checks the life of the open solution and of the objects in it: kernels, binaries, compute units,
 * file sets and runs. The tests share one global HPIProjectMgr, and HPITaskUtils::createSolution
 * makes its solution the open one there, which closes the one before. Raw pointers from a solution
 * stay usable only while the manager or a hold from holdOpen keeps that solution alive. Refusals
 * come in two forms, a thrown HEXError or a null result with an error text, and the tests fix
 * which call uses which.
 */
#include "ModelFixture.h"

#include "HADAFileSet.h"
#include "HADAStaleReasons.h"
#include "HDDASrcFile.h"
#include "HEXError.h"
#include "HKPQContainerUtils.h"
#include "HPIClBinary.h"
#include "HPIComputeUnit.h"
#include "HPICTypes.h"
#include "HPIExpRun.h"
#include "HPIKernelMgr.h"
#include "HPIProjRunMgr.h"
#include "HPIProjUtils.h"
#include "HPIProject.h"
#include "HPIProjectMgr.h"
#include "HPITaskUtils.h"
#include "HVEXAPlatformUtils.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Must start with no solution open. The plain getters then answer null and the OrError ones throw;
// createKernel throws as well, while createBinary returns null and fills error.
TEST_F(ModelFixture, NoOpenSolution) {
  EXPECT_EQ(HPIProjUtils::getCurrentProject(), nullptr);
  EXPECT_THROW(HPIProjUtils::getCurrentProjectOrError(), HEXError);
  EXPECT_EQ(HPIProjUtils::getCurrentHwPlatform(), nullptr);
  EXPECT_THROW(HPIProjUtils::getCurrentHwPlatformOrError(), HEXError);
  EXPECT_THROW(HPIProjUtils::getFileMgr(), HEXError);
  EXPECT_THROW(HPITaskUtils::createKernel("k", HPIKernel::KT_C), HEXError);
  std::string error;
  EXPECT_EQ(HPITaskUtils::createBinary("b", "", true, error), nullptr);
  EXPECT_NE(error.find("No solution is open"), std::string::npos) << error;
}

// Objects of a replaced solution that something holds stay valid memory
// but no longer count as part of the open solution, so cached pointers can
// be refused.
TEST_F(ModelFixture, HeldReplacedSolutionStaysAliveButClosed) {
  HPIProjectMgr *mgr = HPIProjectMgr::getGlobalMgr();
  HPIProject *first = HPITaskUtils::createSolution("first", mDir.string(), true, false);
  // Has to be taken while first is open, because holdOpen holds whatever solution is open at that
  // moment. It keeps the whole solution alive, so the pointers fetched below can still be read
  // after the replacement.
  const std::shared_ptr<const void> hold = mgr->holdOpen();
  EXPECT_EQ(hold.get(), first);
  HPIKernel *k = HPITaskUtils::createKernel("k", HPIKernel::KT_C);
  HADAFileSet *host = first->createAndGetHostSrcSet();
  HDDASrcFile *file = host->addSrcFile("/p/main.cpp", nullptr, "", true);
  std::string error;
  HPIClBinary *b = HPITaskUtils::createBinary("b", "", true, error);
  HPIComputeUnit *cu = HPITaskUtils::createComputeUnit(b, k, "cu", true, error);
  HPIExpRun *run = first->getRunMgr()->createRun("r", "", "f", "1", host);
  EXPECT_TRUE(HPIProjUtils::isInOpenProject(first));
  EXPECT_TRUE(HPIProjUtils::isInOpenProject(cu));
  EXPECT_TRUE(HPIProjUtils::isInOpenProject(file));
  EXPECT_TRUE(HPIProjUtils::isInOpenProject(run));
  // Kept to compare after the replacement: a changed generation tells a caller that its cached
  // pointers belong to another solution.
  const unsigned long gen = mgr->getGeneration();

  // Opening the second solution closes the first, and with it everything reached through it, from
  // the kernel to the run. A null pointer counts as not in the open solution too.
  HPIProject *second = HPITaskUtils::createSolution("second", mDir.string(), true, false);
  EXPECT_NE(mgr->getGeneration(), gen);
  EXPECT_EQ(HPIProjUtils::getCurrentProjectOrError(), second);
  EXPECT_FALSE(first->isOpen());
  EXPECT_TRUE(second->isOpen());
  EXPECT_FALSE(HPIProjUtils::isInOpenProject(first));
  EXPECT_FALSE(HPIProjUtils::isInOpenProject(k));
  EXPECT_FALSE(HPIProjUtils::isInOpenProject(b));
  EXPECT_FALSE(HPIProjUtils::isInOpenProject(cu));
  EXPECT_FALSE(HPIProjUtils::isInOpenProject(host));
  EXPECT_FALSE(HPIProjUtils::isInOpenProject(file));
  EXPECT_FALSE(HPIProjUtils::isInOpenProject(run));
  EXPECT_FALSE(HPIProjUtils::isInOpenProject(static_cast<HPIKernel *>(nullptr)));
  // Still readable: the hold kept it.
  EXPECT_EQ(k->getName(), "k");
  EXPECT_EQ(cu->getKernel(), k);

  // A kernel of the old solution cannot go into a binary of the new one.
  HPIClBinary *b2 = HPITaskUtils::createBinary("b2", "", true, error);
  ASSERT_NE(b2, nullptr);
  // The refusal depends on the solution k belongs to, not on its name or on whether its memory is
  // valid.
  EXPECT_EQ(HPITaskUtils::createComputeUnit(b2, k, "cu", true, error), nullptr);
  EXPECT_NE(error.find("does not belong to the open solution"), std::string::npos);
}

// A replaced or closed solution is freed once nothing holds it; a
// generation is never given to another solution.
TEST_F(ModelFixture, ReplacedSolutionIsFreedOnceNothingHoldsIt) {
  HPIProjectMgr *mgr = HPIProjectMgr::getGlobalMgr();
  EXPECT_EQ(mgr->holdOpen(), nullptr) << "nothing open";
  // The state with nothing open has a generation too. Five are collected in all: nothing open, a,
  // b, b reopened and closed.
  std::vector<unsigned long> generations{mgr->getGeneration()};
  HPITaskUtils::createSolution("a", mDir.string(), true, false);
  generations.push_back(mgr->getGeneration());
  // The weak pointer only watches and does not keep the solution alive; the shared one on the next
  // line does. Having both lets the test see the moment of release.
  std::weak_ptr<const void> a = mgr->holdOpen();
  std::shared_ptr<const void> holdA = mgr->holdOpen();

  HPIProject *b = HPITaskUtils::createSolution("b", mDir.string(), true, false);
  generations.push_back(mgr->getGeneration());
  // The save writes the file that openProject reads below. It also makes the manager let go of the
  // solution that was open before, so holdA is then the last hold on a.
  mgr->saveProject(b);
  std::weak_ptr<const void> weakB = mgr->holdOpen();
  EXPECT_FALSE(a.expired()) << "held";
  holdA.reset();
  EXPECT_TRUE(a.expired()) << "freed with its last hold";

  // Opening the file again replaces b by a new object even though it is the same solution on disk,
  // so b must not be used after this call.
  mgr->openProject(b->getProjectFile());
  generations.push_back(mgr->getGeneration());
  EXPECT_TRUE(weakB.expired()) << "nothing held the solution opened over";
  std::weak_ptr<const void> reopened = mgr->holdOpen();
  mgr->closeProject();
  generations.push_back(mgr->getGeneration());
  EXPECT_TRUE(reopened.expired());
  EXPECT_EQ(mgr->holdOpen(), nullptr);
  // std::unique drops only neighbouring duplicates, hence the sort. It returns the end when there
  // were none.
  std::vector<unsigned long> distinct = generations;
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << "each generation once";
}

// The paths follow from the folder and the name alone: "/base" and "s" give "/base/s/s.spr".
// Nothing is saved here, so the solution is still dirty.
TEST_F(ModelFixture, SolutionFolders) {
  HPIProject *p = HPITaskUtils::createSolution("s", "/base", true, false);
  EXPECT_EQ(p->getProjectFile(), "/base/s/s.spr");
  EXPECT_EQ(HPIProject::solutionFilePath(".", "n"), "./n/n.spr");
  EXPECT_EQ(p->getKernelsDir(), "/base/s/kernels");
  EXPECT_TRUE(p->isDirty());
  // getHostSrcSet does not create anything and answers null at first. createAndGetHostSrcSet makes
  // the set once and returns the same one afterwards.
  EXPECT_EQ(p->getHostSrcSet(), nullptr);
  HADAFileSet *host = p->createAndGetHostSrcSet();
  EXPECT_EQ(p->createAndGetHostSrcSet(), host);
  EXPECT_EQ(p->getHostSrcSet(), host);
}

TEST_F(ModelFixture, KernelsAndBinaries) {
  HPIProject *p = HPITaskUtils::createSolution("s", mDir.string(), true, false);
  EXPECT_EQ(HPIKernel::getTypeFromString("c"), HPIKernel::KT_C);
  EXPECT_EQ(HPIKernel::getTypeFromString("clc"), HPIKernel::KT_CLC);
  EXPECT_EQ(HPIKernel::getTypeFromString("ip"), HPIKernel::KT_IP);
  // The words are case-sensitive, and an unknown one gives -1. Passing KT_Unknown to createKernel
  // gives null instead of an exception.
  EXPECT_EQ(HPIKernel::getTypeFromString("C"), -1);
  EXPECT_EQ(HPIKernel::getTypeFromString(""), -1);
  EXPECT_EQ(HPITaskUtils::createKernel("k", HPIKernel::KT_Unknown), nullptr);

  HPIKernel *k = HPITaskUtils::createKernel("k", HPIKernel::KT_IP);
  EXPECT_EQ(k->getFileSet(), nullptr);
  HADAFileSet *set = k->createAndGetFileSet();
  EXPECT_EQ(k->createAndGetFileSet(), set);
  EXPECT_EQ(set->getName(), "kernel_k");
  EXPECT_EQ(p->getKernelMgr()->getKernel("k"), k);
  EXPECT_EQ(k->getDremcRunName("hw"), "compile_k_hw");

  // Unpacking a container writes its kernels into a folder of the kernel's
  // own folder, named after the container.
  const std::string kpq = path("in/k.kpq");
  // The touch in the argument list runs before the call, so the folder "in" exists by the time the
  // container is written there.
  HKPQContainerUtils::addKernelToKPQContainer(kpq, "inner", touch("in/kernel.xml", "<kernel/>"), "", {}, {}, "", "", "",
                                              "", "", "", "", false, false, false, true);
  EXPECT_THROW(k->extractKPQ(kpq), HEXError); // no folder set yet
  k->setKernelDirs(p->getKernelsDir());
  k->extractKPQ(kpq);
  EXPECT_EQ(slurp(k->getExtractedKpq() + "/inner/kernel.xml"), "<kernel/>");
  // The first "k" is the kernel's folder and the second comes from k.kpq. The same container
  // therefore cannot be unpacked twice, as the next line checks.
  EXPECT_EQ(fs::path(k->getExtractedKpq()), fs::path(p->getKernelsDir()) / "k" / "k");
  EXPECT_THROW(k->extractKPQ(kpq), HEXError); // its folder is taken
  // The file exists but is no archive. The failed call must leave no folder behind, or a later
  // container of that name would find its place taken.
  EXPECT_THROW(k->extractKPQ(touch("in/plain.kpq", "no archive")), HEXError);
  EXPECT_FALSE(fs::exists(fs::path(p->getKernelsDir()) / "k" / "plain"));
  EXPECT_THROW(k->extractKPQ(path("in/none.kpq")), HEXError);

  std::string error;
  EXPECT_EQ(HPITaskUtils::createBinary("b", "no:such:device:0", true, error), nullptr);
  EXPECT_NE(error.find("Unknown device 'no:such:device:0'"), std::string::npos);
  HPIClBinary *b = HPITaskUtils::createBinary("b", "ostrel:vx9:base:3.0", true, error);
  ASSERT_NE(b, nullptr) << error;
  EXPECT_EQ(b->getTarget(), "ostrel:vx9:base:3.0");
  EXPECT_EQ(HPITaskUtils::createComputeUnit(b, nullptr, "cu", true, error), nullptr);
  // One kernel may serve several units of a binary, and the iterator returns them in the order
  // they were created.
  HPIComputeUnit *c1 = HPITaskUtils::createComputeUnit(b, k, "c1", true, error);
  HPIComputeUnit *c2 = HPITaskUtils::createComputeUnit(b, k, "c2", true, error);
  std::unique_ptr<HSTFwdIter<HPIComputeUnit *>> it(b->createComputeUnitIter());
  ASSERT_TRUE(it->more());
  EXPECT_EQ(it->next(), c1);
  ASSERT_TRUE(it->more());
  EXPECT_EQ(it->next(), c2);
  EXPECT_FALSE(it->more());
  EXPECT_EQ(b->getDremcRunName("hw"), "link_b_hw");
}

TEST_F(ModelFixture, RunsReportStaleSources) {
  HPIProject *p = HPITaskUtils::createSolution("s", mDir.string(), true, false);
  HADAFileSet *host = p->createAndGetHostSrcSet();
  host->addSrcFile(touch("main.cpp"), nullptr, "", true);
  HPIExpRun *run = p->getRunMgr()->createRun("host_compile", p->getBuildDir(), "gcc", "2.0", host);
  // Run names are unique within the manager, and a second run with the same name is refused with
  // an exception.
  EXPECT_THROW(p->getRunMgr()->createRun("host_compile", "", "", "", nullptr), HEXError);
  EXPECT_EQ(run->getStatusText(), HPIProjRunMgr::initialStatus());
  run->update();
  EXPECT_FALSE(run->getExpInfo()->isStale());
  // The file goes after a first update that found nothing stale, so the change in the second
  // update can come only from its removal.
  fs::remove(path("main.cpp"));
  run->update();
  ASSERT_TRUE(run->getExpInfo()->isStale());
  HADAStaleReasons reasons;
  run->getExpInfo()->getStaleReasons(reasons);
  std::unique_ptr<HSTFwdIter<const HADAStaleReason *>> it(reasons.createStaleReasonIter());
  ASSERT_TRUE(it->more());
  EXPECT_NE(it->next()->getStaleSummaryString().find("missing on disk"), std::string::npos);
  // resetRun puts the status back to the initial text and returns true. For an unknown name it
  // returns false and does not throw.
  run->setStatusText("Failed");
  EXPECT_TRUE(p->getRunMgr()->resetRun("host_compile"));
  EXPECT_EQ(run->getStatusText(), HPIProjRunMgr::initialStatus());
  EXPECT_FALSE(p->getRunMgr()->resetRun("nope"));
}

// The known words map to 0, 1 and 2. An unknown one gives a larger number, so a caller can reject
// it with a range check.
TEST(CompilerFlow, Words) {
  EXPECT_EQ(HPICTypes::getCompilerFlowType("cpu"), 0);
  EXPECT_EQ(HPICTypes::getCompilerFlowType("hardware"), 1);
  EXPECT_EQ(HPICTypes::getCompilerFlowType("system"), 2);
  EXPECT_GT(HPICTypes::getCompilerFlowType("gpu"), 2);
}

} // namespace
