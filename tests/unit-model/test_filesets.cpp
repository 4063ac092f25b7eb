/*
 * Checks how source files get their type and how file sets add, find, filter and change them. The
 * type table is tested through the global HDDATypeMgr, and the set tests each build their own
 * HADAFileMgr, so they need no open solution. Files come back as raw pointers that the tests
 * compare by identity, and names() turns an iterator into a list that shows content and order at
 * once. Several tests make a call fail on purpose and then check that the set was left as it was.
 */
#include "ModelFixture.h"

#include "HADAFileMgr.h"
#include "HADAFileSet.h"
#include "HADAFileSetFilter.h"
#include "HDDASrcFile.h"
#include "HDDASrcFileType.h"
#include "HDDASrcFilter.h"
#include "HDDATypeMgr.h"
#include "HDGUIStatus.h"
#include "HEXError.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// One row of the suffix table: a path and the type id expected for it.
struct SuffixCase {
  const char *file;
  int id;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SuffixCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SuffixCase &c, std::ostream *os) { *os << '"' << c.file << '"'; }
class TypeTableTest : public ::testing::TestWithParam<SuffixCase> {};

TEST_P(TypeTableTest, SuffixGivesType) {
  const SuffixCase &c = GetParam();
  const HDDASrcFileType *type = HDDATypeMgr::getGlobal()->getDefaultSFT(c.file);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->getId(), c.id) << c.file;
  // Every type's pretty name leads back to it.
  EXPECT_EQ(HDDATypeMgr::getGlobal()->getSFTForPrettyName(type->getPrettyName()), type);
}

// The rows fix that letter case does not matter and that only the last path component counts:
// "dir.cl/file" gets 26 although its folder ends in .cl. The same 26 is expected for .txt, for a
// name without a suffix and for an empty path.
INSTANTIATE_TEST_SUITE_P(Table, TypeTableTest,
                         ::testing::Values(SuffixCase{"k.cl", 36}, SuffixCase{"/a/b/K.CL", 36}, SuffixCase{"m.c", 37},
                                           SuffixCase{"m.cpp", 37}, SuffixCase{"m.cc", 37}, SuffixCase{"m.cxx", 37},
                                           SuffixCase{"m.h", 38}, SuffixCase{"m.hpp", 38}, SuffixCase{"ip.kpq", 46},
                                           SuffixCase{"ip.KPQ", 46}, SuffixCase{"notes.txt", 26},
                                           SuffixCase{"Makefile", 26}, SuffixCase{"dir.cl/file", 26},
                                           SuffixCase{"", 26}),
                         [](const ::testing::TestParamInfo<SuffixCase> &info) {
                           // Test names must be non-empty, unique and made of letters, digits and
                           // underscores, so "/a/b/K.CL" becomes "_a_b_K_CL" and the empty path
                           // becomes "empty". Two rows that differ only in punctuation, such as
                           // "m.c" and "m_c", would clash.
                           std::string n = *info.param.file ? info.param.file : "empty";
                           for (char &c : n)
                             if (!isalnum(static_cast<unsigned char>(c)))
                               c = '_';
                           return n;
                         });

// Lookups of something unknown do not throw: a name gives null and an id gives the text "Unknown".
TEST(TypeTable, OnlyContainerIsNotUserSettable) {
  for (const HDDASrcFileType *t : HDDATypeMgr::getGlobal()->getAllTypes())
    EXPECT_EQ(t->isUserSettable(), t->getId() != HDDATypes::SFT_KPQContainer) << t->getId();
  EXPECT_EQ(HDDATypeMgr::getGlobal()->getSFTForPrettyName("no such"), nullptr);
  EXPECT_EQ(HDDATypes::getFileTypeAsStr(12345), "Unknown");
}

// Takes ownership of the iterator and deletes it on return, so pass a freshly created one and do
// not touch it afterwards.
std::vector<std::string> names(HSTFwdIter<HDDASrcFile *> *iter) {
  std::unique_ptr<HSTFwdIter<HDDASrcFile *>> owner(iter);
  std::vector<std::string> out;
  while (owner->more())
    out.push_back(owner->next()->getName());
  return out;
}

TEST_F(ModelFixture, AddFilesAndDirectories) {
  HADAFileMgr mgr;
  HADAFileSet *set = mgr.createFileSet("host");
  EXPECT_THROW(mgr.createFileSet("host"), HEXError);
  const std::string a = touch("a.cpp");
  touch("dir/z.h");
  touch("dir/b.cl");
  touch("dir/sub/deep.c");
  HDGUIStatus status;
  HSTVector<HDDASrcFile *> added;
  set->addSrcFilesAndDirs({a, path("dir"), a}, false, added, status, false);
  // Directory files come in name order, subfolders only when asked; a path
  // given twice is added once.
  EXPECT_EQ(names(set->createSrcFileIter(nullptr)), (std::vector<std::string>{a, path("dir/b.cl"), path("dir/z.h")}));
  // This has to stop the test on a mismatch, since the next lines index the vector. Entry 1 is
  // dir/b.cl, the first file of the folder after a.cpp.
  ASSERT_EQ(added.size(), 3u);
  EXPECT_EQ(added[1]->getFileType()->getId(), 36);
  EXPECT_EQ(added[1]->getFileSet(), set);

  // The recursive pass meets b.cl and z.h again, but the set already holds them, so just the file
  // in the subfolder is reported as added.
  added.clear();
  set->addSrcFilesAndDirs({path("dir")}, true, added, status, false);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0]->getName(), path("dir/sub/deep.c"));

  // A missing name anywhere leaves the set unchanged.
  added.clear();
  // The existing file is listed before the missing one, so a call that added files as it checked
  // them would leave it behind. The count stays at 3 + 1 = 4.
  const std::string fresh = touch("fresh.c");
  EXPECT_THROW(set->addSrcFilesAndDirs({fresh, path("missing.c")}, false, added, status, false), HEXError);
  EXPECT_TRUE(added.empty());
  EXPECT_EQ(set->srcFileCount(nullptr), 4u);
}

// The set finds its files by path through removals, re-additions and the
// map's growth, and a path it holds is refused again.
TEST(FileSetPaths, FoundThroughRemovalAndRegrowth) {
  HADAFileMgr mgr;
  HADAFileSet *set = mgr.createFileSet("s");
  // Paths are made from a number, so the same path can be rebuilt later without keeping the
  // strings. None of these files exists on disk; addSrcFile does not ask for that.
  auto pathOf = [](int i) { return "/a/rather/long/folder/name/file_" + std::to_string(i) + ".cpp"; };
  std::vector<HDDASrcFile *> files;
  for (int i = 0; i < 1000; ++i) {
    set->reserveSrcFiles(1);
    files.push_back(set->addSrcFile(pathOf(i), nullptr, "", true));
    ASSERT_NE(files.back(), nullptr);
  }
  HSTVector<HDDASrcFile *> odd;
  // The 500 files with odd numbers go. Their entries in files are stale from then on, and the
  // lookup loop below reads only the even ones.
  for (int i = 1; i < 1000; i += 2)
    odd.push_back(files[static_cast<std::size_t>(i)]);
  set->removeSrcFiles(odd);
  // Room for far more files than the 500 left makes the map grow after removals, when it must
  // carry over what remains and nothing that was removed.
  set->reserveSrcFiles(5000);
  for (int i = 0; i < 1000; ++i)
    EXPECT_EQ(set->findSrcFile(pathOf(i)), i % 2 ? nullptr : files[static_cast<std::size_t>(i)]) << i;
  // A removed path may be added again, while one still held is refused, whether it was re-added
  // (1) or there all along (0). That leaves 500 + 1 files.
  HDDASrcFile *again = set->addSrcFile(pathOf(1), nullptr, "lib", false);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(set->findSrcFile(pathOf(1)), again);
  EXPECT_EQ(set->addSrcFile(pathOf(1), nullptr, "", true), nullptr);
  EXPECT_EQ(set->addSrcFile(pathOf(0), nullptr, "", true), nullptr);
  EXPECT_EQ(set->srcFileCount(nullptr), 501u);
}

TEST_F(ModelFixture, FiltersAndSnapshotIterators) {
  HADAFileMgr mgr;
  HADAFileSet *set = mgr.createFileSet("s");
  set->addSrcFile("/p/host.cpp", nullptr, "", true);
  set->addSrcFile("/p/k.cl", nullptr, "", false);
  set->addSrcFile("/p/x.h", nullptr, "", true);
  EXPECT_EQ(set->addSrcFile("/p/x.h", nullptr, "", true), nullptr);

  // The filter lets through the listed types only, so x.h with type 38 drops out. The disabled
  // k.cl passes until setExcludeDisabled is turned on, which leaves host.cpp alone.
  HDDASrcFilter hostTypes;
  hostTypes.addSFType(36);
  hostTypes.addSFType(37);
  EXPECT_EQ(names(set->createSrcFileIter(&hostTypes)), (std::vector<std::string>{"/p/host.cpp", "/p/k.cl"}));
  hostTypes.setExcludeDisabled(true);
  EXPECT_EQ(set->srcFileCount(&hostTypes), 1u);

  // An iterator keeps its elements when the set grows under it.
  std::unique_ptr<HSTFwdIter<HDDASrcFile *>> it(set->createSrcFileIter(nullptr));
  set->addSrcFile("/p/later.c", nullptr, "", true);
  int n = 0;
  while (it->more()) {
    it->next();
    ++n;
  }
  EXPECT_EQ(n, 3);
  EXPECT_EQ(it->next(), nullptr); // stepping past the end yields nothing

  // The disabled set is skipped by the filtered iterator but still counts in fileSetCount.
  HADAFileSet *off = mgr.createFileSet("off");
  off->setEnabled(false);
  HADAFileSetFilter enabledOnly;
  enabledOnly.setExcludeDisabled(true);
  std::unique_ptr<HSTFwdIter<HADAFileSet *>> sets(mgr.createFileSetIter(&enabledOnly));
  ASSERT_TRUE(sets->more());
  EXPECT_EQ(sets->next(), set);
  EXPECT_FALSE(sets->more());
  EXPECT_EQ(mgr.fileSetCount(), 2u);
}

TEST_F(ModelFixture, LibraryAndTypeWritesCheckOwnership) {
  HADAFileMgr mgr;
  HADAFileSet *a = mgr.createFileSet("a");
  HADAFileSet *b = mgr.createFileSet("b");
  HDDASrcFile *fa = a->addSrcFile("/x/one.c", nullptr, "", true);
  HDDASrcFile *fb = b->addSrcFile("/x/two.c", nullptr, "", true);
  // With true, a file without a library of its own answers the default library; with false it
  // answers an empty string.
  EXPECT_EQ(fa->getLibrary(true), HDDATypeMgr::getGlobal()->getDefaultLibrary());
  EXPECT_EQ(fa->getLibrary(false), "");
  a->setLibrary({fa}, "lib1");
  EXPECT_EQ(fa->getLibrary(true), "lib1");
  // fb belongs to the other set, and that refuses the whole call. fa comes first in the list, so
  // its unchanged library shows that ownership is checked before anything is written.
  EXPECT_THROW(a->setLibrary({fa, fb}, "lib2"), HEXError);
  EXPECT_EQ(fa->getLibrary(false), "lib1"); // nothing written on refusal
  a->setType({fa}, HDDATypeMgr::getGlobal()->getSFTForId(38));
  EXPECT_EQ(fa->getFileType()->getId(), 38);
  EXPECT_THROW(a->setType({fa}, nullptr), HEXError);
}

// addSrcFile accepts a path that is not on disk, and refreshSrcs returns how many such files the
// set holds: here one of two.
TEST_F(ModelFixture, RefreshCountsMissingFiles) {
  HADAFileMgr mgr;
  HADAFileSet *set = mgr.createFileSet("s");
  const std::string there = touch("there.c");
  set->addSrcFile(there, nullptr, "", true);
  set->addSrcFile(path("gone.c"), nullptr, "", true);
  EXPECT_EQ(set->refreshSrcs(), 1u);
}

} // namespace
