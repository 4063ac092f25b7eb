/*
 * Builds two solutions whose contents strain an XML round trip, and turns the result of a read
 * into text that can be compared. buildFilled uses hand-picked values, while buildAwkward spreads
 * the list from awkwardTexts over the slots and leaves the host files to addAwkwardFiles. Both
 * begin with createSolution, because the kernel and binary helpers of HPITaskUtils take no project
 * and work on the open solution. outcome folds a described solution or a refusal into one string.
 */
#include "SolutionFileTest.h"

#include "HADAFileSet.h"
#include "HDDASrcFile.h"
#include "HDGUIStatus.h"
#include "HEXError.h"
#include "HPIClBinaryMgr.h"
#include "HPIComputeUnit.h"
#include "HPIExpRun.h"
#include "HPIKernelMgr.h"
#include "HPIProjRunMgr.h"
#include "HPIProject.h"
#include "HPITaskUtils.h"
#include "HVEXAPlatformUtils.h"

// The pointer returned is borrowed: the global manager owns the solution and can free it once
// another one replaces it.
HPIProject *SolutionFileTest::buildFilled() {
  // The name is UTF-8 and also ends up in the folder and file name. The hex escapes end where they
  // should, since neither t nor the closing quote is a hex digit.
  HPIProject *p = HPITaskUtils::createSolution("sol_\xc3\xa9t\xc3\xa9", mDir.string(), true, false);
  p->setHwPlatform(HVEXAPlatformUtils::getPlatformByVBNV("nimbra:tk200:quad_dma:2.1"));
  p->setHostCflags("-O2 -DMSG=\"a<b & c>d\"");
  p->setPowerPcHostCflags("  two leading, tab\tand newline\n");
  p->setNumJobs(12);
  p->setLsfString("bsub -q 'x' \x01\x7f");
  p->setGccHostCompile(true);
  // 7.3 has no exact float value, so this reads back equal only if enough digits are written.
  p->setKernelCompilerMargin(7.3f);
  p->setHlsPreTcl("pre.tcl");
  HPIProjectAttrs *a = p->getProjectAttrs();
  a->setDebug(HPIProjectAttrs::DT_Kernel);
  a->setPlatformRepoPaths("/opt/a:/opt/b");
  a->setValidDSAs({HVEXAPlatformUtils::getPlatformByVBNV("ostrel:vx9:base:3.0")});
  a->setMorvikParam(" p1", "v 1 ");
  a->setMorvikProp(MorvikProp("run", "impl_1", "steps.opt", "true"));

  HDGUIStatus status;
  HSTVector<HDDASrcFile *> added;
  p->createAndGetHostSrcSet()->addSrcFilesAndDirs({touch("src/host.cpp"), touch("src/util.h")}, false, added, status,
                                                  false);
  added.back()->setLibrary("mylib");

  HPIKernel *k = HPITaskUtils::createKernel("vadd", HPIKernel::KT_CLC);
  // Cleared so that front() below is the kernel's file and not one of the host files added before.
  added.clear();
  k->createAndGetFileSet()->addSrcFilesAndDirs({touch("src/vadd.cl")}, false, added, status, false);
  added.front()->setEnabled(false);
  k->setFlags("-g");
  k->setMemPortDataWidth("512");
  k->setMaxMemPorts(true);
  k->setProfileType(HPIKernelTypes::PT_Pipe);
  HPIKernel *ip = HPITaskUtils::createKernel("ipk", HPIKernel::KT_IP);
  ip->setKernelDirs(p->getKernelsDir());
  ip->setGeneratedKpq("/x/ipk.kpq");

  std::string error;
  HPIClBinary *b = HPITaskUtils::createBinary("bin1", "", true, error);
  // ASSERT_NE contains a bare return and would not compile in a function that returns a value,
  // hence EXPECT_NE.
  EXPECT_NE(b, nullptr) << error;
  b->setRegion("OCL_REGION_0");
  HPIComputeUnit *cu = HPITaskUtils::createComputeUnit(b, k, "vadd_1", true, error);
  EXPECT_NE(cu, nullptr) << error;
  cu->setDebug("on");
  EXPECT_NE(HPITaskUtils::createComputeUnit(b, ip, "ipk_1", true, error), nullptr);
  EXPECT_NE(HPITaskUtils::createBinary("bin2", "nimbra:tk410:dual_ddr:1.0", true, error), nullptr) << error;

  HPIExpRun *run = p->getRunMgr()->createRun("host_compile", p->getBuildDir(), "gcc", "1.0", p->getHostSrcSet());
  run->setStatusText("Done");
  HPIExpRun *link = p->getRunMgr()->createRun("link_bin1_hw", p->getBuildDir(), "linker", "2.0", nullptr);
  link->getExpInfo()->addParentRun(run);
  // The stamps cover a negative number and one above 2^53, which would lose its last digits if it
  // passed through a double.
  run->getExpInfo()->setBuiltSources({{"/x/main \xc3\xa9.cpp", -42}, {"/x/b.h", 1700000000123456789}});
  link->getExpInfo()->setBuiltSources({});
  link->getExpInfo()->addStaleMark("Parent run 'host_compile' was reset <&>");
  return p;
}

// buildAwkward picks some of the 18 entries by position, up to index 17, so append new texts
// rather than insert or remove any. No entry contains a slash, which keeps each one a single path
// component.
const std::vector<std::string> &awkwardTexts() {
  static const std::vector<std::string> odd = {
      "a&b",         "<tag>",       "q\"uote",  "it's",      "caf\xc3\xa9 \xe2\x82\xac",
      "two  spaces", "line\nbreak", "cr\r\nlf", "tab\there", " lead",
      "trail ",      "   ",         "&amp;",    "&#32;",     "]]>",
      "<!-- c -->",  "\x01\x7f",    "\t\n"};
  return odd;
}

// The texts repeat every 18 files, but the number i in the file name keeps the paths distinct.
// That matters because addSrcFile returns null for a path the set already holds.
void SolutionFileTest::addAwkwardFiles(HADAFileSet &set, const std::string &folder, int count) {
  const std::vector<std::string> &odd = awkwardTexts();
  for (int i = 0; i < count; ++i) {
    const std::string &o = odd[static_cast<std::size_t>(i) % odd.size()];
    // The cycles of 18 texts, 7 for the library and 5 for the enabled flag share no factor, so a
    // combination returns only after 630 files. For i = 35 the text is entry 17, the library is
    // that same text and the file is disabled.
    HDDASrcFile *f = set.addSrcFile(path(folder + "/" + o + "/f" + std::to_string(i) + o + ".cpp"), nullptr,
                                    i % 7 == 0 ? o : "", i % 5 != 0);
    EXPECT_NE(f, nullptr);
  }
}

HPIProject *SolutionFileTest::buildAwkward(int hostFiles) {
  const std::vector<std::string> &odd = awkwardTexts();
  HPIProject *p = HPITaskUtils::createSolution("awk", mDir.string(), true, false);
  p->setHostCflags(odd[2]);
  p->setPowerPcHostCflags(odd[11]);
  p->setLsfString(odd[7]);
  p->setHlsPreTcl(odd[16]);
  p->setHlsPostTcl(odd[17]);
  p->setKernelCompilerMargin(0.1f);
  HPIProjectAttrs *a = p->getProjectAttrs();
  a->setPlatformRepoPaths(odd[4]);
  for (std::size_t i = 0; i < odd.size(); ++i) {
    a->setMorvikParam("p" + std::to_string(i) + odd[i], odd[i]);
    // The value is the text after the one used as the second argument, wrapping at the end: i = 0
    // pairs "a&b" with "<tag>", and i = 17 takes entry 0 again.
    a->setMorvikProp(MorvikProp("run", odd[i], "n" + std::to_string(i), odd[(i + 1) % odd.size()]));
  }

  HADAFileSet *host = p->createAndGetHostSrcSet();
  addAwkwardFiles(*host, "src", hostFiles);
  HPIKernel *k = HPITaskUtils::createKernel("k1", HPIKernel::KT_CLC);
  for (const std::string &o : odd)
    k->createAndGetFileSet()->addSrcFile(path("kern/" + o + ".cl"), nullptr, "", true);
  k->setFlags(odd[0] + " " + odd[3]);
  k->setMemPortDataWidth(odd[10]);
  HPIKernel *k2 = HPITaskUtils::createKernel("k2", HPIKernel::KT_IP);
  k2->setExtractedKpq(path("x/" + odd[1] + ".kpq"));

  std::string error;
  HPIClBinary *b = HPITaskUtils::createBinary("bin", "", true, error);
  EXPECT_NE(b, nullptr) << error;
  b->setRegion(odd[5]);
  // Units 0 and 2 use k and unit 1 uses k2, so the file holds two units sharing a kernel.
  for (int i = 0; i < 3; ++i) {
    HPIComputeUnit *cu = HPITaskUtils::createComputeUnit(b, i % 2 ? k2 : k, "cu" + std::to_string(i), true, error);
    EXPECT_NE(cu, nullptr) << error;
    if (cu)
      cu->setDebug(odd[i]);
  }

  HPIExpRun *host_run = p->getRunMgr()->createRun("host_compile", p->getBuildDir(), "gcc", "1.0", host);
  host_run->setStatusText(odd[3] + odd[6]);
  std::vector<HPIExpSourceStamp> stamps;
  // The cast comes before the subtraction because i is unsigned and 0 - 9 would wrap. The stamps
  // run from -9 to 8, zero included.
  for (std::size_t i = 0; i < odd.size(); ++i)
    stamps.push_back({path(odd[i]), static_cast<std::int64_t>(i) - 9});
  host_run->getExpInfo()->setBuiltSources(stamps);
  HPIExpRun *link = p->getRunMgr()->createRun("link", p->getBuildDir(), "linker", odd[3], nullptr);
  link->getExpInfo()->addParentRun(host_run);
  for (const std::string &o : odd)
    link->getExpInfo()->addStaleMark("mark " + o);
  return p;
}

// The solution returned by read() is a temporary that lives until describe has finished with it.
// Exceptions other than HEXError pass through and fail the test.
std::string outcome(const std::function<std::unique_ptr<HPIProject>()> &read) {
  try {
    return describe(*read());
  } catch (const HEXError &e) {
    return std::string("refused: ") + e.what();
  }
}
