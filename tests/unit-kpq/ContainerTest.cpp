/*
 * Packs kernels into container archives, reads them back and checks which archives and inputs are
 * refused. Each ContainerTest case works in its own temporary folder: write() makes the sources,
 * add() packs them, and extraction or names() reads the result. archiveWith() goes round the
 * packer and builds an archive directly with libarchive, so that extraction also meets entries of
 * other kinds. The size limits are one shared object, which the fixture saves and restores around
 * each case. The last test covers the atomic file writer by itself, without the fixture.
 */
#include "HEXError.h"
#include "HKPQContainerUtils.h"
#include "HUTAtomicFile.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ContainerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The folder name joins the process id and the test name, so runs side by side do not share
    // files. Leftovers under the same name are removed first, as process ids get reused.
    mDir = fs::temp_directory_path() / ("unit-kpq-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(mDir);
    fs::create_directories(mDir);
    // limits() returns a reference that tests write through, so the values are copied here and put
    // back in TearDown. CapsRefuseReadingAndAdding ends with a 100 byte cap still set, which would
    // otherwise carry over into later tests.
    mSaved = HKPQContainerUtils::limits();
  }
  void TearDown() override {
    HKPQContainerUtils::limits() = mSaved;
    fs::remove_all(mDir);
  }

  std::string path(const std::string &rel) const { return (mDir / rel).string(); }
  // Writes in binary so the bytes land unchanged, and returns the full path so that a call can
  // serve directly as an argument. The temporary stream closes at the end of its statement, so the
  // data is in the file before the path is returned.
  std::string write(const std::string &rel, const std::string &text) {
    fs::create_directories(fs::path(path(rel)).parent_path());
    std::ofstream(path(rel), std::ios::binary) << text;
    return path(rel);
  }
  static std::string read(const std::string &file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  // Packs the kernel with a minimal kernel.xml written on the spot. An empty ip or cpu means the
  // kernel has no such files. The final true allows replacing a kernel of the same name.
  void add(const std::string &kpq, const std::string &kernel, const std::string &ip = "",
           const std::vector<std::string> &cpu = {}) {
    HKPQContainerUtils::addKernelToKPQContainer(kpq, kernel, write("xml/" + kernel + ".xml", "<kernel/>"), ip, cpu, {},
                                                "", "", "", "", "", "", "", false, false, false, true);
  }
  std::vector<std::string> names(const std::string &kpq) {
    std::vector<std::string> out;
    HKPQContainerUtils::getKernelNamesInKPQContainer(kpq, out);
    return out;
  }

  // A pax archive written with libarchive: the manifest of kernel k, its
  // kernel.xml, then one more entry of the given type.
  std::string archiveWith(const std::string &rel, const std::string &name, mode_t type, const std::string &link = "") {
    const std::string file = path(rel);
    struct archive *a = archive_write_new();
    archive_write_set_format_pax(a);
    archive_write_open_filename(a, file.c_str());
    // The size has to be set before the header is written, because a tar header carries it.
    auto entry = [a](const std::string &p, mode_t t, const std::string &data, const std::string &target) {
      struct archive_entry *e = archive_entry_new();
      archive_entry_set_pathname(e, p.c_str());
      archive_entry_set_filetype(e, t);
      archive_entry_set_perm(e, 0644);
      archive_entry_set_size(e, static_cast<la_int64_t>(data.size()));
      // Only a symlink has a target; for the other types the link argument has no effect.
      if (t == AE_IFLNK)
        archive_entry_set_symlink(e, target.c_str());
      archive_write_header(a, e);
      if (!data.empty())
        archive_write_data(a, data.data(), data.size());
      archive_entry_free(e);
    };
    entry("kpq.xml", AE_IFREG,
          "<kpq_container><format_version>1</format_version><kernels><kernel><name>k</name></kernel></kernels>"
          "</kpq_container>",
          "");
    entry("kernels/k/kernel.xml", AE_IFREG, "<kernel/>", "");
    entry(name, type, "", link);
    archive_write_close(a);
    archive_write_free(a);
    return file;
  }

  fs::path mDir;
  HKPQLimits mSaved;
};

TEST_F(ContainerTest, LongPaxNamesRoundTrip) {
  // The folder step has 150 characters and the file name 122, so neither fits the 100 byte name
  // field of a plain tar header, and the path needs a pax extended header.
  const std::string longName = std::string(150, 'n') + "/" + std::string(120, 'm') + ".v";
  // The explicit length 3 keeps the leading NUL, which would otherwise end the string at once. The
  // total of 70003 bytes is not a multiple of the 512 byte tar block, so block padding must not
  // show up in the extracted file.
  const std::string data = std::string("\0\x01\xff", 3) + std::string(70000, 'q');
  write("ip/" + longName, data);
  add(path("c.kpq"), "k", path("ip"));
  HKPQContainerUtils::extractKernelFromKPQContainer(path("c.kpq"), "k", path("out"), true);
  EXPECT_EQ(read(path("out/ip/" + longName)), data);
}

TEST_F(ContainerTest, ExtractAllGivesEachKernelItsFolder) {
  write("cpu/main.c", "int main;");
  add(path("c.kpq"), "a", "", {path("cpu/main.c")});
  // The second add to the same path must keep kernel a beside b, and extraction must return them
  // in the order they were added.
  add(path("c.kpq"), "b");
  const std::vector<HKPQExtractedKernel> got =
      HKPQContainerUtils::extractKPQContainer(path("c.kpq"), path("all"), true);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].name, "a");
  EXPECT_EQ(got[0].cpuSources, std::vector<std::string>{path("all/a/cpu/main.c")});
  // Kernel a was packed without an ip folder, which is reported as an empty string and not as a
  // path.
  EXPECT_EQ(got[0].ipDirectory, "");
  EXPECT_EQ(read(got[1].kernelXml), "<kernel/>");
  EXPECT_EQ(read(path("all/a/cpu/main.c")), "int main;");
}

TEST_F(ContainerTest, CapsRefuseReadingAndAdding) {
  write("ip/a", "1");
  write("ip/b", "2");
  add(path("c.kpq"), "k", path("ip"));
  // manifest, kernel.xml, ip/, ip/a, ip/b
  HKPQContainerUtils::limits().maxEntries = 4;
  // The container holds five entries, one above the cap, so even listing its names is refused.
  EXPECT_THROW(names(path("c.kpq")), HEXError);
  // The cap counts when packing too: d.kpq would get the same five entries, and the refusal must
  // leave no file behind.
  EXPECT_THROW(add(path("d.kpq"), "k", path("ip")), HEXError);
  EXPECT_FALSE(fs::exists(path("d.kpq")));
  // The entry cap is lifted first, so that only the byte cap can cause the next refusal.
  HKPQContainerUtils::limits() = mSaved;
  HKPQContainerUtils::limits().maxTotalBytes = 100;
  try {
    HKPQContainerUtils::extractKernelFromKPQContainer(path("c.kpq"), "k", path("out"), true);
    FAIL() << "a container over the byte cap was extracted";
  } catch (const HEXError &err) {
    EXPECT_NE(std::string(err.what()).find("larger than 100 bytes"), std::string::npos) << err.what();
  }
  EXPECT_FALSE(fs::exists(path("out")));
}

TEST_F(ContainerTest, LibarchiveWrittenLinksAndDevicesAreRefused) {
  struct Case {
    const char *name;
    mode_t type;
  };
  // Each bad entry follows a valid manifest and kernel.xml, yet the out folder must not exist
  // afterwards, so nothing may be unpacked before the whole archive has been checked.
  for (const Case &c :
       {Case{"kernels/k/ip", AE_IFLNK}, Case{"kernels/k/dev", AE_IFCHR}, Case{"kernels/k/fifo", AE_IFIFO}}) {
    const std::string kpq =
        archiveWith(std::string("bad-") + fs::path(c.name).filename().string() + ".kpq", c.name, c.type, "/etc");
    EXPECT_THROW(HKPQContainerUtils::extractKernelFromKPQContainer(kpq, "k", path("out"), true), HEXError) << c.name;
    EXPECT_FALSE(fs::exists(path("out"))) << c.name;
  }
  // The long step makes the path more than the 100 byte name field can hold, so the reader must
  // put it together from further header data. The four '..' steps cancel kernels, k and the long
  // step, and the last one climbs above the root.
  const std::string longDots = std::string(120, 'd') + "/../../../../escape";
  EXPECT_THROW(HKPQContainerUtils::extractKernelFromKPQContainer(
                   archiveWith("dots.kpq", "kernels/k/" + longDots, AE_IFREG), "k", path("out"), true),
               HEXError);
  EXPECT_FALSE(fs::exists(path("out")));
  // The same layout with a plain directory entry is accepted, which shows that the refusals above
  // come from the entry's type or path and not from how archiveWith builds the archive.
  EXPECT_NO_THROW(HKPQContainerUtils::extractKernelFromKPQContainer(archiveWith("ok.kpq", "kernels/k/ip", AE_IFDIR),
                                                                    "k", path("out"), true));
  EXPECT_TRUE(fs::is_directory(path("out/ip")));
}

TEST_F(ContainerTest, FailedAddKeepsTheOldContainer) {
  add(path("c.kpq"), "k");
  // The container is compared as raw bytes at the end, so a partial rewrite by one of the three
  // failed adds would show.
  const std::string before = read(path("c.kpq"));
  write("ip/ok.v", "x");
  // The good file ok.v lies beside the link, so the add has to fail as a whole and not just leave
  // the link out.
  fs::create_symlink("/etc", path("ip/link"));
  EXPECT_THROW(add(path("c.kpq"), "k2", path("ip")), HEXError);
  EXPECT_THROW(add(path("c.kpq"), "k2", "", {path("cpu/none.c")}), HEXError);
  EXPECT_THROW(HKPQContainerUtils::addKernelToKPQContainer(path("c.kpq"), "k", path("xml/k.xml"), "", {}, {}, "", "",
                                                           "", "", "", "", "", false, false, false, false),
               HEXError); // replacing not allowed
  EXPECT_EQ(read(path("c.kpq")), before);
  std::vector<std::string> left;
  for (const auto &e : fs::directory_iterator(mDir))
    left.push_back(e.path().filename().string());
  // rfind from position 0 matches only at the start, so this counts names beginning with
  // c.kpq.tmp.
  EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const std::string &n) { return n.rfind("c.kpq.tmp", 0) == 0; }),
            0);
}

TEST(AtomicFile, DroppedWithoutCommitLeavesTheTarget) {
  const fs::path dir = fs::temp_directory_path() / ("unit-kpq-atomic-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string target = (dir / "t.txt").string();
  HUTAtomicFile::write(target, "old");
  {
    // The inner scope destroys the Writer without a commit, before the target is read again.
    HUTAtomicFile::Writer file(target);
    file.write("new, never committed");
  }
  std::ifstream in(target);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "old");
  // Only t.txt may be left in the folder, so the dropped Writer must also remove any temporary
  // file it made there.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  EXPECT_THROW(HUTAtomicFile::Writer((dir / "no/such/t.txt").string()), HEXError);
  fs::remove_all(dir);
}

} // namespace
