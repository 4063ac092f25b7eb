// Reading the solution file: the file is parsed in place into a document
// tree in memory of its own (HPIPageMemory), the model is built straight
// from that tree, and the tree goes back to the system whole. The long
// lists (a file set's files, a run's built sources) are not in the tree:
// they are hidden from the parse and read one entry at a time
// (HPISolutionLists), and the text of the entries read is given back as
// the reading goes. The tree is read the way solution files have always
// been read: the text of an element is all its text and CDATA joined; an
// element with attributes, comments or elements inside holds more than
// text; comments between elements are ignored.
#include "HPISolutionFile.h"

#include "HADAFileMgr.h"
#include "HADAFileSet.h"
#include "HDDASrcFileType.h"
#include "HDDATypeMgr.h"
#include "HEXError.h"
#include "HPIClBinaryMgr.h"
#include "HPIComputeUnit.h"
#include "HPIExpRun.h"
#include "HPIKernelMgr.h"
#include "HPIPageMemory.h"
#include "HPIProjRunMgr.h"
#include "HPIProject.h"
#include "HPISolutionDisk.h"
#include "HPISolutionLists.h"
#include "HPLPlatform.h"
#include "HVEXAPlatformUtils.h"

#include <boost/property_tree/detail/rapidxml.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <charconv>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;
namespace rx = boost::property_tree::detail::rapidxml;

namespace {

using HPISolutionFile::kRoot;
using Node = rx::xml_node<char>;

// Comments are kept as nodes: inside an element that should hold text they
// make it hold more.
constexpr int kParseFlags = rx::parse_comment_nodes;
// Without a node for each run of text, blanks between elements included,
// the tree takes a third of the memory; each text is then the value of its
// element, which is all of it unless the text is split.
constexpr int kParseFlagsUnsplit = kParseFlags | rx::parse_no_data_nodes;

// Whether a text may be split into runs the parser keeps apart: by CDATA,
// by a processing instruction (other than a declaration in front of
// everything) or by any other markup starting "<!" but a comment (the
// parser skips a DOCTYPE or an unknown "<!x>" and goes on with the text).
// Comments and elements inside a text are refused anyway. The text ends
// in a NUL at end.
bool textsMayBeSplit(const char *begin, const char *end) {
  const char *first = static_cast<const char *>(std::memchr(begin, '<', static_cast<std::size_t>(end - begin)));
  for (const char *p = first; p;
       p = static_cast<const char *>(std::memchr(p + 1, '<', static_cast<std::size_t>(end - p - 1))))
    if ((p[1] == '?' && p != first) || (p[1] == '!' && !(p[2] == '-' && p[3] == '-')))
      return true;
  return false;
}

std::string_view nameOf(const Node &node) { return {node.name(), node.name_size()}; }

bool isText(const Node &node) { return node.type() == rx::node_data || node.type() == rx::node_cdata; }

// Whether node holds text alone: no attribute, and nothing inside but text
// and CDATA.
bool holdsOnlyText(const Node &node) {
  if (node.first_attribute())
    return false;
  for (const Node *c = node.first_node(); c; c = c->next_sibling())
    if (!isText(*c))
      return false;
  return true;
}

// All the text of an element that holds only text, joined.
std::string joinedText(const Node &node) {
  const Node *first = node.first_node();
  if (!first)
    return std::string(node.value(), node.value_size());
  if (!first->next_sibling())
    return std::string(first->value(), first->value_size());
  std::string text;
  for (const Node *c = first; c; c = c->next_sibling())
    text.append(c->value(), c->value_size());
  return text;
}

// Blanks as the classic locale knows them.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The whole text must be one number in the classic locale, blanks around it
// allowed, a sign in front of it too.
template <class T> std::optional<T> parseWhole(std::string_view text) {
  while (!text.empty() && isBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back()))
    text.remove_suffix(1);
  if (text.size() >= 2 && text[0] == '+' && text[1] != '-')
    text.remove_prefix(1);
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

// Numbers with a fraction are read by a stream in the classic locale, as
// they are written, whatever global locale the host process has set.
std::optional<float> parseFloat(const std::string &text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  float value{};
  in >> value;
  if (in.fail())
    return std::nullopt;
  in >> std::ws;
  if (!in.eof())
    return std::nullopt;
  return value;
}

// The scan that hid the lists and the parser disagree about the text (a
// damaged file): it is read again, whole, as the parser sees it.
struct ReadAgain {};
std::atomic<std::size_t> gReadsAgain{0};

// The entries of the lists the scan hid. Each entry is parsed alone, in
// place, into a document of its own that the next entry reuses.
class HiddenEntries {
public:
  HiddenEntries(HPIPageMemory::Buffer &content, std::vector<HPISolutionLists::List> lists)
      : mContent(content), mLists(std::move(lists)), mRead(mLists.size(), false) {
    mDoc.set_allocator(HPIPageMemory::allocateBlock, HPIPageMemory::freeBlock);
  }

  // The hidden list a comment of the tree stands for, or null.
  const HPISolutionLists::List *listOf(const Node &comment) const {
    const std::size_t begin = static_cast<std::size_t>(comment.value() - mContent.data()) - 4;
    const auto at = std::lower_bound(mLists.begin(), mLists.end(), begin,
                                     [](const HPISolutionLists::List &l, std::size_t b) { return l.begin < b; });
    return at != mLists.end() && at->begin == begin ? &*at : nullptr;
  }

  // Calls visit(entry) for each entry of list, in order, and gives the
  // list's text back as it goes.
  template <class Visit> void read(const HPISolutionLists::List &list, Visit visit) {
    const std::size_t index = static_cast<std::size_t>(&list - mLists.data());
    if (mRead[index])
      throw ReadAgain();
    mRead[index] = true;
    char *text = mContent.data();
    HPISolutionLists::uncover(text, list);
    char *p = text + list.begin;
    char *const end = text + list.end;
    const char *given = p; // the text before it is given back
    for (std::size_t i = 0; i < list.entries; ++i) {
      // The text is the reader's own; the scan only looks at it.
      p = const_cast<char *>(HPISolutionLists::skipBlanks(p));
      char *entryEnd = const_cast<char *>(HPISolutionLists::entryEnd(p));
      if (!entryEnd || entryEnd > end)
        throw ReadAgain();
      const char after = *entryEnd;
      *entryEnd = '\0';
      mDoc.clear();
      try {
        mDoc.parse<kParseFlagsUnsplit>(p);
      } catch (const rx::parse_error &) {
        throw ReadAgain();
      }
      *entryEnd = after;
      const Node *entry = mDoc.first_node();
      if (!entry || entry->type() != rx::node_element || nameOf(*entry) != HPISolutionLists::kEntry ||
          entry->next_sibling())
        throw ReadAgain();
      visit(*entry);
      p = entryEnd;
      if (p - given >= kGiveBackStep)
        given = mContent.release(given, p);
    }
    if (p != end)
      throw ReadAgain();
    mContent.release(given, end);
  }

  bool allRead() const { return std::find(mRead.begin(), mRead.end(), false) == mRead.end(); }

private:
  static constexpr std::ptrdiff_t kGiveBackStep = 1 << 16;

  HPIPageMemory::Buffer &mContent;
  std::vector<HPISolutionLists::List> mLists;
  std::vector<bool> mRead;
  rx::xml_document<char> mDoc;
};

class Reader {
public:
  explicit Reader(std::string path) : mPath(std::move(path)) {}

  [[noreturn]] void fail(const std::string &what) const {
    throw HEXError("Cannot open solution file '" + mPath + "': " + what);
  }

  // Only known elements inside node, each single one exactly once.
  void checkKeys(const Node &node, const std::string &where, std::initializer_list<const char *> singles,
                 std::initializer_list<const char *> lists = {}) const {
    std::array<unsigned, 16> counts{}; // more than any element has
    assert(singles.size() <= counts.size());
    for (const Node *c = node.first_node(); c; c = c->next_sibling()) {
      if (c->type() != rx::node_element)
        continue;
      const std::string_view key = nameOf(*c);
      const auto single = std::find(singles.begin(), singles.end(), key);
      if (single != singles.end()) {
        ++counts[static_cast<std::size_t>(single - singles.begin())];
        continue;
      }
      if (std::find(lists.begin(), lists.end(), key) == lists.end())
        fail("unexpected element <" + std::string(key) + "> in " + where);
    }
    std::size_t i = 0;
    for (const char *s : singles) {
      const unsigned n = counts[i++];
      if (n != 1)
        fail(n == 0 ? "missing element <" + std::string(s) + "> in " + where
                    : "element <" + std::string(s) + "> given twice in " + where);
    }
  }

  static std::size_t count(const Node &node, const char *key) {
    std::size_t n = 0;
    for (const Node *c = node.first_node(key); c; c = c->next_sibling(key))
      ++n;
    return n;
  }

  // The entries of a list, hidden ones included.
  std::size_t entryCount(const Node &list) const {
    std::size_t n = count(list, HPISolutionLists::kEntry);
    for (const Node *c = list.first_node(); c; c = c->next_sibling())
      if (c->type() == rx::node_comment)
        if (const HPISolutionLists::List *hidden = mHidden->listOf(*c))
          n += hidden->entries;
    return n;
  }

  // Calls visit(entry) for each entry of a list, hidden ones included, in
  // the order of the file.
  template <class Visit> void forEachEntry(const Node &list, Visit visit) const {
    for (const Node *c = list.first_node(); c; c = c->next_sibling()) {
      if (c->type() == rx::node_element) {
        if (nameOf(*c) == HPISolutionLists::kEntry)
          visit(*c);
      } else if (c->type() == rx::node_comment) {
        if (const HPISolutionLists::List *hidden = mHidden->listOf(*c))
          mHidden->read(*hidden, visit);
      }
    }
  }

  // The first element key inside node; checkKeys has made sure of one.
  static const Node &child(const Node &node, const char *key) { return *node.first_node(key); }

  std::string text(const Node &node, const char *key) const {
    const Node &c = child(node, key);
    if (!holdsOnlyText(c))
      fail("element <" + std::string(key) + "> must hold only text");
    return joinedText(c);
  }

  // The text of one entry of a list, such as a <mark> of <stale_marks>.
  std::string entryText(const Node &entry) const {
    if (!holdsOnlyText(entry))
      fail("<" + std::string(nameOf(entry)) + "> must hold only text");
    return joinedText(entry);
  }

  bool boolean(const Node &node, const char *key, const std::string &where) const {
    const std::string t = text(node, key);
    if (t == "true")
      return true;
    if (t == "false")
      return false;
    fail("<" + std::string(key) + "> in " + where + " is not true or false: '" + t + "'");
  }

  template <class T> T whole(const Node &node, const char *key, const std::string &where) const {
    const std::string t = text(node, key);
    auto v = parseWhole<T>(t);
    if (!v)
      fail("<" + std::string(key) + "> in " + where + " is not a whole number: '" + t + "'");
    return *v;
  }

  float number(const Node &node, const char *key, const std::string &where) const {
    const std::string t = text(node, key);
    auto v = parseFloat(t);
    if (!v)
      fail("<" + std::string(key) + "> in " + where + " is not a number: '" + t + "'");
    return *v;
  }

  HPLPlatform *platform(const std::string &vbnv, const std::string &where) const {
    HPLPlatform *p = HVEXAPlatformUtils::getPlatformByVBNV(vbnv);
    if (!p)
      fail("unknown device '" + vbnv + "' in " + where);
    return p;
  }

  std::unique_ptr<HPIProject> read(HPISolutionDisk::Stamp &stamp);

private:
  std::unique_ptr<HPIProject> readOnce(HPISolutionDisk::Stamp &stamp, bool hideLists);
  std::unique_ptr<HPIProject> readDocument(const Node &doc, const fs::path &file) const;
  void readSettings(const Node &s, HPIProject &p) const;
  void readFileSets(const Node &sets, HPIProject &p) const;
  void readKernels(const Node &kernels, HPIProject &p) const;
  void readBinaries(const Node &binaries, HPIProject &p) const;
  void readRuns(const Node &runs, HPIProject &p) const;
  void readRunState(const Node &node, HPIExpRun &run) const;

  std::string mPath;
  HiddenEntries *mHidden = nullptr;
};

void Reader::readSettings(const Node &s, HPIProject &p) const {
  const std::string where = "<settings>";
  checkKeys(s, where,
            {"host_cflags", "ppc_host_cflags", "num_jobs", "lsf_string", "gcc_host_compile", "kernel_compiler_margin",
             "hls_pre_tcl", "hls_post_tcl", "debug", "platform_repo_paths", "valid_dsas", "morvik_params",
             "morvik_props"});
  p.setHostCflags(text(s, "host_cflags"));
  p.setPowerPcHostCflags(text(s, "ppc_host_cflags"));
  const long jobs = whole<long>(s, "num_jobs", where);
  if (jobs < 0 || jobs > std::numeric_limits<std::uint16_t>::max())
    fail("<num_jobs> out of range: " + std::to_string(jobs));
  p.setNumJobs(static_cast<std::uint16_t>(jobs));
  p.setLsfString(text(s, "lsf_string"));
  p.setGccHostCompile(boolean(s, "gcc_host_compile", where));
  p.setKernelCompilerMargin(number(s, "kernel_compiler_margin", where));
  p.setHlsPreTcl(text(s, "hls_pre_tcl"));
  p.setHlsPostTcl(text(s, "hls_post_tcl"));
  HPIProjectAttrs &a = *p.getProjectAttrs();
  const std::string debug = text(s, "debug");
  const auto debugType = HPIProjectAttrs::getDebugType(debug);
  if (debugType == HPIProjectAttrs::DT_Unknown)
    fail("unknown debug kind '" + debug + "'");
  a.setDebug(debugType);
  a.setPlatformRepoPaths(text(s, "platform_repo_paths"));

  const Node &dsas = child(s, "valid_dsas");
  checkKeys(dsas, "<valid_dsas>", {}, {"dsa"});
  std::vector<HPLPlatform *> valid;
  for (const Node *d = dsas.first_node("dsa"); d; d = d->next_sibling("dsa"))
    valid.push_back(platform(entryText(*d), "<valid_dsas>"));
  a.setValidDSAs(valid);

  const Node &params = child(s, "morvik_params");
  checkKeys(params, "<morvik_params>", {}, {"param"});
  for (const Node *e = params.first_node("param"); e; e = e->next_sibling("param")) {
    checkKeys(*e, "<param>", {"name", "value"});
    a.setMorvikParam(text(*e, "name"), text(*e, "value"));
  }
  const Node &props = child(s, "morvik_props");
  checkKeys(props, "<morvik_props>", {}, {"prop"});
  for (const Node *e = props.first_node("prop"); e; e = e->next_sibling("prop")) {
    checkKeys(*e, "<prop>", {"kind", "object", "name", "value"});
    a.setMorvikProp(MorvikProp(text(*e, "kind"), text(*e, "object"), text(*e, "name"), text(*e, "value")));
  }
}

void Reader::readFileSets(const Node &sets, HPIProject &p) const {
  checkKeys(sets, "<filesets>", {}, {"fileset"});
  HDDATypeMgr *types = HDDATypeMgr::getGlobal();
  for (const Node *node = sets.first_node("fileset"); node; node = node->next_sibling("fileset")) {
    checkKeys(*node, "<fileset>", {"name", "enabled", "compile_unit_mode", "files"});
    const std::string name = text(*node, "name");
    const std::string where = "file set '" + name + "'";
    if (name.empty())
      fail("a file set without a name");
    if (p.getFileMgr()->getFileSet(name))
      fail("file set '" + name + "' given twice");
    HADAFileSet *set = p.getFileMgr()->createFileSet(name);
    set->setEnabled(boolean(*node, "enabled", where));
    set->setCompileUnitMode(boolean(*node, "compile_unit_mode", where));
    const Node &files = child(*node, "files");
    const std::string fileWhere = "<file> of " + where;
    checkKeys(files, "<files> of " + where, {}, {"file"});
    set->reserveSrcFiles(entryCount(files));
    forEachEntry(files, [&](const Node &f) {
      checkKeys(f, fileWhere, {"path", "type", "library", "enabled"});
      std::string path = text(f, "path");
      if (path.empty())
        fail("a file without a path in " + where);
      const long id = whole<long>(f, "type", where);
      const HDDASrcFileType *type = types->getSFTForId(static_cast<int>(id));
      if (!type || id != type->getId())
        fail("unknown source-file type " + std::to_string(id) + " of '" + path + "'");
      if (!set->addSrcFile(path, type, text(f, "library"), boolean(f, "enabled", where)))
        fail("file '" + path + "' given twice in " + where);
    });
  }
}

void Reader::readKernels(const Node &kernels, HPIProject &p) const {
  checkKeys(kernels, "<kernels>", {}, {"kernel"});
  for (const Node *node = kernels.first_node("kernel"); node; node = node->next_sibling("kernel")) {
    checkKeys(*node, "<kernel>",
              {"name", "type", "fileset", "flags", "mem_port_data_width", "max_memory_ports", "profile_type",
               "kernel_dir", "extracted_kpq", "generated_kpq"});
    const std::string name = text(*node, "name");
    const std::string where = "kernel '" + name + "'";
    const std::string typeWord = text(*node, "type");
    const HPIKernel::KType type = HPIKernel::getTypeFromString(typeWord);
    if (type == HPIKernel::KT_Unknown)
      fail("unknown type '" + typeWord + "' of " + where);
    HPIKernel *k;
    try {
      k = p.getKernelMgr()->createKernel(name, type);
    } catch (const HEXError &err) {
      fail(err.what());
    }
    const std::string setName = text(*node, "fileset");
    if (!setName.empty()) {
      HADAFileSet *set = p.getFileMgr()->getFileSet(setName);
      if (!set)
        fail(where + " names the unknown file set '" + setName + "'");
      k->setFileSet(set);
    }
    k->setFlags(text(*node, "flags"));
    k->setMemPortDataWidth(text(*node, "mem_port_data_width"));
    k->setMaxMemPorts(boolean(*node, "max_memory_ports", where));
    const std::string profile = text(*node, "profile_type");
    const auto profileType = HPIKernelTypes::getProfilerType(profile);
    if (profileType == HPIKernelTypes::PT_Unknown)
      fail("unknown profile type '" + profile + "' of " + where);
    k->setProfileType(profileType);
    const std::string kernelDir = text(*node, "kernel_dir");
    if (!kernelDir.empty())
      k->setKernelDirs(fs::path(kernelDir).parent_path().string());
    k->setExtractedKpq(text(*node, "extracted_kpq"));
    k->setGeneratedKpq(text(*node, "generated_kpq"));
  }
}

void Reader::readBinaries(const Node &binaries, HPIProject &p) const {
  checkKeys(binaries, "<binaries>", {}, {"binary"});
  for (const Node *node = binaries.first_node("binary"); node; node = node->next_sibling("binary")) {
    checkKeys(*node, "<binary>", {"name", "target", "region", "compute_units"});
    const std::string name = text(*node, "name");
    const std::string target = text(*node, "target");
    if (!target.empty())
      platform(target, "OpenCL binary '" + name + "'");
    HPIClBinary *b;
    try {
      b = p.getClBinaryMgr()->createClBinary(name, target);
    } catch (const HEXError &err) {
      fail(err.what());
    }
    b->setRegion(text(*node, "region"));
    const Node &units = child(*node, "compute_units");
    checkKeys(units, "<compute_units>", {}, {"compute_unit"});
    for (const Node *u = units.first_node("compute_unit"); u; u = u->next_sibling("compute_unit")) {
      checkKeys(*u, "<compute_unit>", {"name", "kernel", "debug"});
      const std::string kernelName = text(*u, "kernel");
      HPIKernel *k = p.getKernelMgr()->getKernel(kernelName);
      if (!k)
        fail("a compute unit of OpenCL binary '" + name + "' names the unknown kernel '" + kernelName + "'");
      HPIComputeUnit *cu;
      try {
        cu = b->createComputeUnit(k, text(*u, "name"));
      } catch (const HEXError &err) {
        fail(err.what());
      }
      cu->setDebug(text(*u, "debug"));
    }
  }
}

void Reader::readRunState(const Node &node, HPIExpRun &run) const {
  const std::string where = "run '" + run.getName() + "'";
  if (const Node *built = node.first_node("built_sources")) {
    checkKeys(*built, "<built_sources> of " + where, {}, {"file"});
    std::vector<HPIExpSourceStamp> stamps;
    forEachEntry(*built, [&](const Node &f) {
      checkKeys(f, "<file> of " + where, {"path", "mtime"});
      const std::string mtime = text(f, "mtime");
      auto value = parseWhole<std::int64_t>(mtime);
      if (!value)
        fail("<mtime> in " + where + " is not a whole number: '" + mtime + "'");
      stamps.push_back({text(f, "path"), *value});
    });
    run.getExpInfo()->setBuiltSources(std::move(stamps));
  }
  if (const Node *marks = node.first_node("stale_marks")) {
    checkKeys(*marks, "<stale_marks> of " + where, {}, {"mark"});
    for (const Node *m = marks->first_node("mark"); m; m = m->next_sibling("mark"))
      run.getExpInfo()->addStaleMark(entryText(*m));
  }
}

void Reader::readRuns(const Node &runs, HPIProject &p) const {
  checkKeys(runs, "<runs>", {}, {"run"});
  for (const Node *node = runs.first_node("run"); node; node = node->next_sibling("run")) {
    // Format 1 has neither <built_sources> nor <stale_marks>; both are at
    // most once.
    checkKeys(*node, "<run>", {"name", "dir", "flow", "flow_version", "srcset", "status", "parents"},
              {"built_sources", "stale_marks"});
    for (const char *optional : {"built_sources", "stale_marks"})
      if (count(*node, optional) > 1)
        fail("element <" + std::string(optional) + "> given twice in <run>");
    const std::string name = text(*node, "name");
    HADAFileSet *src = nullptr;
    const std::string setName = text(*node, "srcset");
    if (!setName.empty()) {
      src = p.getFileMgr()->getFileSet(setName);
      if (!src)
        fail("run '" + name + "' names the unknown file set '" + setName + "'");
    }
    HPIExpRun *run;
    try {
      run = p.getRunMgr()->createRun(name, text(*node, "dir"), text(*node, "flow"), text(*node, "flow_version"), src);
    } catch (const HEXError &err) {
      fail(err.what());
    }
    run->setStatusText(text(*node, "status"));
    checkKeys(child(*node, "parents"), "<parents> of run '" + name + "'", {}, {"parent"});
    readRunState(*node, *run);
  }
  // Parents may come later in the file: link them once every run exists.
  for (const Node *node = runs.first_node("run"); node; node = node->next_sibling("run")) {
    HPIExpRun *run = p.getRunMgr()->getRun(text(*node, "name"));
    const Node &parents = child(*node, "parents");
    for (const Node *pe = parents.first_node("parent"); pe; pe = pe->next_sibling("parent")) {
      const std::string parentName = entryText(*pe);
      HPIExpRun *parent = p.getRunMgr()->getRun(parentName);
      if (!parent || parent == run)
        fail("run '" + run->getName() + "' names the unknown parent run '" + parentName + "'");
      run->getExpInfo()->addParentRun(parent);
    }
  }
}

std::unique_ptr<HPIProject> Reader::readDocument(const Node &doc, const fs::path &file) const {
  try {
    checkKeys(doc, "the document", {kRoot});
  } catch (const HEXError &) {
    fail("not a solution file");
  }
  const Node &s = child(doc, kRoot);
  const rx::xml_attribute<char> *version = s.first_attribute("version");
  if (!version)
    fail("not a solution file (no format version)");
  const std::string versionText(version->value(), version->value_size());
  auto number = parseWhole<int>(versionText);
  if (!number || *number < 1)
    fail("unknown format version '" + versionText + "'");
  if (*number > HPISolutionFile::kFormatVersion)
    fail("written by a newer version of the tool (format " + versionText + "); this version reads format " +
         std::to_string(HPISolutionFile::kFormatVersion));
  for (const rx::xml_attribute<char> *attr = s.first_attribute(); attr; attr = attr->next_attribute())
    if (std::string_view(attr->name(), attr->name_size()) != "version")
      fail("unexpected attribute '" + std::string(attr->name(), attr->name_size()) + "' of <" + kRoot + ">");

  checkKeys(s, "<" + std::string(kRoot) + ">",
            {"name", "device", "settings", "filesets", "kernels", "binaries", "runs"});
  const std::string name = text(s, "name");
  if (file.filename() != name + ".spr" || file.parent_path().filename() != name)
    fail("a solution named '" + name + "' must be kept as " + name + "/" + name + ".spr");

  std::unique_ptr<HPIProject> p;
  try {
    p = std::make_unique<HPIProject>(name, file.parent_path().parent_path().string());
  } catch (const HEXError &err) {
    fail(err.what());
  }
  const std::string device = text(s, "device");
  if (!device.empty())
    p->setHwPlatform(platform(device, "<device>"));
  readSettings(child(s, "settings"), *p);
  readFileSets(child(s, "filesets"), *p);
  readKernels(child(s, "kernels"), *p);
  readBinaries(child(s, "binaries"), *p);
  readRuns(child(s, "runs"), *p);
  p->setDirty(false);
  return p;
}

std::unique_ptr<HPIProject> Reader::read(HPISolutionDisk::Stamp &stamp) {
  try {
    return readOnce(stamp, true);
  } catch (const ReadAgain &) {
    ++gReadsAgain;
    return readOnce(stamp, false);
  }
}

std::unique_ptr<HPIProject> Reader::readOnce(HPISolutionDisk::Stamp &stamp, bool hideLists) {
  const fs::path file = fs::absolute(mPath).lexically_normal();
  HPIPageMemory::Buffer content;
  HPISolutionDisk::readFile(file.string(), "Cannot open solution file '" + mPath + "': ", stamp, content);
  content.reserve(content.size()); // the NUL after the text, for an empty file too
  // The parser stops at a NUL byte; a file holding one is damaged.
  if (std::find(content.data(), content.data() + content.size(), '\0') != content.data() + content.size())
    fail("not a readable solution file (it holds NUL bytes)");
  HPISolutionLists::Found found = HPISolutionLists::scan(content.data(), kRoot, hideLists);
  if (found.tooDeep)
    fail("not a readable solution file (its elements nest more than " + std::to_string(HPISolutionLists::kMaxDepth) +
         " deep)");
  std::vector<HPISolutionLists::List> lists = std::move(found.lists);
  const bool hidden = !lists.empty();
  rx::xml_document<char> doc;
  doc.set_allocator(HPIPageMemory::allocateBlock, HPIPageMemory::freeBlock);
  try {
    if (textsMayBeSplit(content.data(), content.data() + content.size()))
      doc.parse<kParseFlags>(content.data());
    else
      doc.parse<kParseFlagsUnsplit>(content.data());
  } catch (const rx::parse_error &err) {
    // The error's line is counted in the text as the parse left it, which
    // the hidden lists have changed.
    if (hidden)
      throw ReadAgain();
    const long line = static_cast<long>(std::count(content.data(), err.where<char>(), '\n')) + 1;
    fail("not a readable solution file (<unspecified file>(" + std::to_string(line) + "): " + err.what() + ")");
  }
  HiddenEntries entries(content, std::move(lists));
  mHidden = &entries;
  std::unique_ptr<HPIProject> project = readDocument(doc, file);
  mHidden = nullptr;
  if (!entries.allRead())
    throw ReadAgain();
  return project;
}

} // namespace

namespace HPISolutionFile {

std::size_t readsAgain() { return gReadsAgain.load(); }

std::unique_ptr<HPIProject> read(const std::string &path, HPISolutionDisk::Stamp *stamp) {
  HPISolutionDisk::Stamp ignored;
  return Reader(path).read(stamp ? *stamp : ignored);
}

} // namespace HPISolutionFile
