/*
 * Gives each model test an empty scratch folder with no project open, and turns a project into
 * text for comparison. SetUp and TearDown both close the project of the global manager, since that
 * manager outlives a single test. describe walks the settings, file sets, kernels, binaries and
 * runs in the order the managers iterate, so a change of order shows up in the text just as a
 * change of value does.
 */
#include "ModelFixture.h"

#include "HADAFileMgr.h"
#include "HADAFileSet.h"
#include "HDDASrcFile.h"
#include "HDDASrcFileType.h"
#include "HPIClBinaryMgr.h"
#include "HPIComputeUnit.h"
#include "HPIExpRun.h"
#include "HPIKernelMgr.h"
#include "HPIProjRunMgr.h"
#include "HPIProject.h"
#include "HPIProjectMgr.h"
#include "HPLPlatform.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

void ModelFixture::SetUp() {
  // mkdtemp replaces the six X in place with a unique suffix, so it needs a writable string, and
  // templ holds the real folder name afterwards.
  std::string templ = (fs::temp_directory_path() / "kelq_model_XXXXXX").string();
  // If this fails, SetUp returns at once and gtest skips the test body.
  ASSERT_NE(::mkdtemp(templ.data()), nullptr);
  mDir = templ;
  HPIProjectMgr::getGlobalMgr()->closeProject();
}

void ModelFixture::TearDown() {
  // The project is closed while its folder still exists, and only then is the folder removed.
  HPIProjectMgr::getGlobalMgr()->closeProject();
  // With an error_code remove_all does not throw, so a folder that cannot be removed does not fail
  // the test.
  std::error_code ec;
  fs::remove_all(mDir, ec);
}

std::string ModelFixture::path(const std::string &relPath) const { return (mDir / relPath).string(); }

// Replaces the content of a file that already exists. Returns the full path, ready to be handed to
// the model.
std::string ModelFixture::touch(const std::string &relPath, const std::string &text) {
  const fs::path p = mDir / relPath;
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
  return p.string();
}

// A file that cannot be opened gives an empty string, the same as an empty file, so callers should
// compare with the expected text.
std::string ModelFixture::slurp(const std::string &file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

namespace {
// Takes ownership of the iterator and deletes it at the end. Nested calls, as for the files of a
// set, each own a separate one.
template <class T, class F> void walk(HSTFwdIter<T> *iter, F f) {
  std::unique_ptr<HSTFwdIter<T>> owner(iter);
  while (owner->more())
    f(owner->next());
}
} // namespace

std::string describe(const HPIProject &p) {
  std::ostringstream out;
  out << "solution " << p.getName() << " in " << p.getParentDir() << "\n";
  out << "device " << (p.getHwPlatform() ? p.getHwPlatform()->getVBNV() : "-") << "\n";
  // Free text stands in brackets so that an empty value or a stray space can be seen: an unset
  // string prints as lsf [].
  out << "host_cflags [" << p.getHostCflags() << "] ppc [" << p.getPowerPcHostCflags() << "] jobs " << p.getNumJobs()
      << " lsf [" << p.getLsfString() << "] gcc " << p.getGccHostCompile() << " margin " << p.getKernelCompilerMargin()
      << " pre [" << p.getHlsPreTcl() << "] post [" << p.getHlsPostTcl() << "]\n";
  const HPIProjectAttrs &a = *p.getProjectAttrs();
  // Printed as stored and not through getDebugTypeAsStr, so two values that share a name would
  // still differ here. The kernel and profile types below are treated alike.
  out << "debug " << a.getDebug() << " repo [" << a.getPlatformRepoPaths() << "]\n";
  for (const HPLPlatform *d : a.getValidDSAs())
    out << "dsa " << d->getVBNV() << "\n";
  for (const auto &e : a.getMorvikParams())
    out << "param [" << e.first << "]=[" << e.second << "]\n";
  for (const MorvikProp &mp : a.getMorvikProps())
    out << "prop " << mp.ztSuffix() << "\n";
  walk(p.getFileMgr()->createFileSetIter(nullptr), [&](HADAFileSet *s) {
    out << "fileset " << s->getName() << " enabled " << s->isEnabled() << " cu " << s->getCompileUnitMode() << "\n";
    walk(s->createSrcFileIter(nullptr), [&](HDDASrcFile *f) {
      out << "  file " << f->getName() << " type " << f->getFileType()->getId() << " lib [" << f->getLibrary(false)
          << "] enabled " << f->isEnabled() << "\n";
    });
  });
  walk(p.getKernelMgr()->createKernelIter(), [&](HPIKernel *k) {
    out << "kernel " << k->getName() << " type " << k->getKernelType() << " set "
        << (k->getFileSet() ? k->getFileSet()->getName() : "-") << " flags [" << k->getFlags() << "] width ["
        << k->getMemPortDataWidth() << "] max " << k->getMaxMemPorts() << " profile " << k->getProfileType() << " dir ["
        << k->getKernelDir() << "] kpq [" << k->getExtractedKpq() << "|" << k->getGeneratedKpq() << "]\n";
  });
  walk(p.getClBinaryMgr()->createClBinaryIter(), [&](HPIClBinary *b) {
    out << "binary " << b->getName() << " target [" << b->getTarget() << "] region [" << b->getRegion() << "]\n";
    walk(b->createComputeUnitIter(), [&](HPIComputeUnit *cu) {
      out << "  cu " << cu->getName() << " of " << cu->getKernel()->getName() << " debug [" << cu->getDebug() << "]\n";
    });
  });
  walk(p.getRunMgr()->createRunIter(), [&](HPIExpRun *r) {
    std::string dir;
    r->getRunDir(dir);
    HADAFileSet *src = r->getExpInfo()->getSrcSet();
    out << "run " << r->getName() << " dir [" << dir << "] flow " << r->getStrategy()->getFlow()->getName() << " "
        << r->getStrategy()->getFlow()->getVersion() << " src " << (src ? src->getName() : "-") << " status ["
        << r->getStatusText() << "]\n";
    const HPIExpInfo *info = r->getExpInfo();
    for (const HPIExpRun *parent : info->getParentRuns())
      out << "  parent " << parent->getName() << "\n";
    // The count is printed even when it is 0, so a completed run without sources can be told from
    // one that has not completed, which has no such line.
    if (info->hasBuiltSources())
      out << "  built " << info->getBuiltSources().size() << " file(s)\n";
    for (const HPIExpSourceStamp &stamp : info->getBuiltSources())
      out << "  built " << stamp.path << " at " << stamp.mtime << "\n";
    for (const std::string &mark : info->getStaleMarks())
      out << "  mark [" << mark << "]\n";
  });
  return out.str();
}
