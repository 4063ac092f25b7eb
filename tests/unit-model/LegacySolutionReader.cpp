// The former reader of the solution file, on Boost's property tree, kept
// as the reference the reader in use must agree with: the same models from
// the same files, the same refusals with the same texts.
#include "LegacySolutionReader.h"

#include "HADAFileMgr.h"
#include "HADAFileSet.h"
#include "HDDASrcFileType.h"
#include "HDDATypeMgr.h"
#include "HEXError.h"
#include "HPIClBinaryMgr.h"
#include "HPIComputeUnit.h"
#include "HPIExpRun.h"
#include "HPIKernelMgr.h"
#include "HPIProjRunMgr.h"
#include "HPIProject.h"
#include "HPISolutionDisk.h"
#include "HPISolutionFile.h"
#include "HPLPlatform.h"
#include "HVEXAPlatformUtils.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <filesystem>
#include <initializer_list>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;
namespace pt = boost::property_tree;

namespace {

using HPISolutionFile::kRoot;

// Numbers are read in the classic locale, as they are written, whatever
// global locale the host process has set.
// The whole text must be one number in the classic locale, blanks around it
// allowed.
template <class T> std::optional<T> parseNumber(const std::string &text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  T value{};
  in >> value;
  // Empty text, a leading letter or a value outside the range of T ends here.
  if (in.fail())
    return std::nullopt;
  in >> std::ws;
  // Anything left after the blanks refuses the text: "12 " gives 12, but "12x" stops at the x, and
  // "1.5" read as a long stops at the point. Only eof() is tested, because skipping blanks at the
  // end of the text may itself set the fail bit.
  if (!in.eof())
    return std::nullopt;
  return value;
}

// Walks the parsed tree and fills a new project. The pattern throughout is to run checkKeys() on a
// node first and fetch its children afterwards, since the fetching helpers rely on the child being
// there. What does not fit goes to fail(), so the caller gets one kind of error that names the
// file.
class Reader {
public:
  explicit Reader(std::string path) : mPath(std::move(path)) {}

  // The path is quoted as the caller gave it, not in its absolute form. Being noreturn, it lets
  // helpers end in a call to it without a return value.
  [[noreturn]] void fail(const std::string &what) const {
    throw HEXError("Cannot open solution file '" + mPath + "': " + what);
  }

  // Only known children, each singleton exactly once.
  void checkKeys(const pt::ptree &node, const std::string &where, std::initializer_list<const char *> singles,
                 std::initializer_list<const char *> lists = {}) const {
    // Unknown names are looked for first, so an element that is misspelt is reported as unexpected
    // rather than as missing.
    for (const auto &child : node) {
      const std::string &key = child.first;
      // Boost keeps attributes and comments as children under these two names. They pass here at
      // any level; read() checks the attributes of the root itself.
      if (key == "<xmlattr>" || key == "<xmlcomment>")
        continue;
      bool known = false;
      for (const char *s : singles)
        known = known || key == s;
      for (const char *l : lists)
        known = known || key == l;
      if (!known)
        fail("unexpected element <" + key + "> in " + where);
    }
    for (const char *s : singles) {
      // The tree keeps repeated children, so the count tells a missing element (0) from a repeated
      // one (2 or more). Names in lists are not counted.
      const auto n = node.count(s);
      if (n != 1)
        fail(n == 0 ? "missing element <" + std::string(s) + "> in " + where
                    : "element <" + std::string(s) + "> given twice in " + where);
    }
  }

  // Throws a property tree error, not a HEXError, when the key is missing, so checkKeys() must
  // have required it before.
  const pt::ptree &child(const pt::ptree &node, const char *key) const { return node.get_child(key); }

  // Finds the first child of that name, so it suits singletons and not the repeated elements of a
  // list. An empty element gives an empty string. Attributes and comments count as children too,
  // so an element carrying either is refused.
  std::string text(const pt::ptree &node, const char *key) const {
    const pt::ptree &c = node.get_child(key);
    if (!c.empty())
      fail("element <" + std::string(key) + "> must hold only text");
    return c.data();
  }

  // The match is exact: "True", "1" or " true" with a blank is refused.
  bool boolean(const pt::ptree &node, const char *key, const std::string &where) const {
    const std::string t = text(node, key);
    if (t == "true")
      return true;
    if (t == "false")
      return false;
    fail("<" + std::string(key) + "> in " + where + " is not true or false: '" + t + "'");
  }

  // Blanks around the number are accepted, while "8.0" and values too large for a long are refused
  // with the same text.
  long integer(const pt::ptree &node, const char *key, const std::string &where) const {
    const std::string t = text(node, key);
    auto v = parseNumber<long>(t);
    if (!v)
      fail("<" + std::string(key) + "> in " + where + " is not a whole number: '" + t + "'");
    return *v;
  }

  float number(const pt::ptree &node, const char *key, const std::string &where) const {
    const std::string t = text(node, key);
    auto v = parseNumber<float>(t);
    if (!v)
      fail("<" + std::string(key) + "> in " + where + " is not a number: '" + t + "'");
    return *v;
  }

  // Turns a failed lookup into a refusal, so callers get a platform that is not null. It also
  // serves as a plain check where the result is not needed.
  HPLPlatform *platform(const std::string &vbnv, const std::string &where) const {
    HPLPlatform *p = HVEXAPlatformUtils::getPlatformByVBNV(vbnv);
    if (!p)
      fail("unknown device '" + vbnv + "' in " + where);
    return p;
  }

  std::unique_ptr<HPIProject> read(HPISolutionDisk::Stamp &stamp);

private:
  void readSettings(const pt::ptree &s, HPIProject &p) const;
  void readFileSets(const pt::ptree &sets, HPIProject &p) const;
  void readKernels(const pt::ptree &kernels, HPIProject &p) const;
  void readBinaries(const pt::ptree &binaries, HPIProject &p) const;
  void readRuns(const pt::ptree &runs, HPIProject &p) const;
  void readRunState(const pt::ptree &node, HPIExpRun &run) const;

  std::string mPath;
};

void Reader::readSettings(const pt::ptree &s, HPIProject &p) const {
  const std::string where = "<settings>";
  checkKeys(s, where,
            {"host_cflags", "ppc_host_cflags", "num_jobs", "lsf_string", "gcc_host_compile", "kernel_compiler_margin",
             "hls_pre_tcl", "hls_post_tcl", "debug", "platform_repo_paths", "valid_dsas", "morvik_params",
             "morvik_props"});
  p.setHostCflags(text(s, "host_cflags"));
  p.setPowerPcHostCflags(text(s, "ppc_host_cflags"));
  const long jobs = integer(s, "num_jobs", where);
  // Checked before the cast, which would wrap silently: 65536 would become 0 and -1 would become
  // 65535.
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
  // An unrecognised word comes back as DT_Unknown, which must be refused here and not stored.
  const auto debugType = HPIProjectAttrs::getDebugType(debug);
  if (debugType == HPIProjectAttrs::DT_Unknown)
    fail("unknown debug kind '" + debug + "'");
  a.setDebug(debugType);
  a.setPlatformRepoPaths(text(s, "platform_repo_paths"));

  const pt::ptree &dsas = child(s, "valid_dsas");
  checkKeys(dsas, "<valid_dsas>", {}, {"dsa"});
  std::vector<HPLPlatform *> valid;
  for (const auto &d : dsas) {
    // After checkKeys() only attributes and comments can still have another name, and those are
    // skipped. The other list loops do the same.
    if (d.first != "dsa")
      continue;
    // Repeats the check of text(), which looks up by name and would find the first <dsa> each
    // time.
    if (!d.second.empty())
      fail("<dsa> must hold only text");
    valid.push_back(platform(d.second.data(), "<valid_dsas>"));
  }
  a.setValidDSAs(valid);

  const pt::ptree &params = child(s, "morvik_params");
  checkKeys(params, "<morvik_params>", {}, {"param"});
  for (const auto &e : params) {
    if (e.first != "param")
      continue;
    checkKeys(e.second, "<param>", {"name", "value"});
    a.setMorvikParam(text(e.second, "name"), text(e.second, "value"));
  }
  const pt::ptree &props = child(s, "morvik_props");
  checkKeys(props, "<morvik_props>", {}, {"prop"});
  for (const auto &e : props) {
    if (e.first != "prop")
      continue;
    checkKeys(e.second, "<prop>", {"kind", "object", "name", "value"});
    a.setMorvikProp(
        MorvikProp(text(e.second, "kind"), text(e.second, "object"), text(e.second, "name"), text(e.second, "value")));
  }
}

// Must run before readKernels() and readRuns(), which look the file sets up by name.
void Reader::readFileSets(const pt::ptree &sets, HPIProject &p) const {
  checkKeys(sets, "<filesets>", {}, {"fileset"});
  HDDATypeMgr *types = HDDATypeMgr::getGlobal();
  for (const auto &e : sets) {
    if (e.first != "fileset")
      continue;
    const pt::ptree &node = e.second;
    checkKeys(node, "<fileset>", {"name", "enabled", "compile_unit_mode", "files"});
    const std::string name = text(node, "name");
    const std::string where = "file set '" + name + "'";
    if (name.empty())
      fail("a file set without a name");
    // Looked up before creating, so that a second set of the same name is refused and does not
    // touch the first.
    if (p.getFileMgr()->getFileSet(name))
      fail("file set '" + name + "' given twice");
    HADAFileSet *set = p.getFileMgr()->createFileSet(name);
    set->setEnabled(boolean(node, "enabled", where));
    set->setCompileUnitMode(boolean(node, "compile_unit_mode", where));
    const pt::ptree &files = child(node, "files");
    checkKeys(files, "<files> of " + where, {}, {"file"});
    for (const auto &fe : files) {
      if (fe.first != "file")
        continue;
      checkKeys(fe.second, "<file> of " + where, {"path", "type", "library", "enabled"});
      const std::string path = text(fe.second, "path");
      if (path.empty())
        fail("a file without a path in " + where);
      const long id = integer(fe.second, "type", where);
      const HDDASrcFileType *type = types->getSFTForId(static_cast<int>(id));
      // Comparing the ids catches a number that the cast to int has changed. With a 64-bit long,
      // 4294967297 becomes 1 and may find a type, but its id 1 differs from the number read. It
      // also refuses a lookup that answers with a type of another id.
      if (!type || id != type->getId())
        fail("unknown source-file type " + std::to_string(id) + " of '" + path + "'");
      // A false result is taken to mean that the set already has this path.
      if (!set->addSrcFile(path, type, text(fe.second, "library"), boolean(fe.second, "enabled", where)))
        fail("file '" + path + "' given twice in " + where);
    }
  }
}

// Needs the file sets in place, and must itself run before readBinaries(), whose compute units
// name kernels.
void Reader::readKernels(const pt::ptree &kernels, HPIProject &p) const {
  checkKeys(kernels, "<kernels>", {}, {"kernel"});
  for (const auto &e : kernels) {
    if (e.first != "kernel")
      continue;
    const pt::ptree &node = e.second;
    checkKeys(node, "<kernel>",
              {"name", "type", "fileset", "flags", "mem_port_data_width", "max_memory_ports", "profile_type",
               "kernel_dir", "extracted_kpq", "generated_kpq"});
    const std::string name = text(node, "name");
    const std::string where = "kernel '" + name + "'";
    const std::string typeWord = text(node, "type");
    const HPIKernel::KType type = HPIKernel::getTypeFromString(typeWord);
    if (type == HPIKernel::KT_Unknown)
      fail("unknown type '" + typeWord + "' of " + where);
    HPIKernel *k;
    try {
      k = p.getKernelMgr()->createKernel(name, type);
    } catch (const HEXError &err) {
      // Rethrown through fail() so that the message names the solution file. As fail() does not
      // return, k is set whenever the code below runs.
      fail(err.what());
    }
    const std::string setName = text(node, "fileset");
    // An empty name means that the kernel refers to no file set; a name that is given must exist.
    if (!setName.empty()) {
      HADAFileSet *set = p.getFileMgr()->getFileSet(setName);
      if (!set)
        fail(where + " names the unknown file set '" + setName + "'");
      k->setFileSet(set);
    }
    k->setFlags(text(node, "flags"));
    k->setMemPortDataWidth(text(node, "mem_port_data_width"));
    k->setMaxMemPorts(boolean(node, "max_memory_ports", where));
    const std::string profile = text(node, "profile_type");
    const auto profileType = HPIKernelTypes::getProfilerType(profile);
    if (profileType == HPIKernelTypes::PT_Unknown)
      fail("unknown profile type '" + profile + "' of " + where);
    k->setProfileType(profileType);
    const std::string kernelDir = text(node, "kernel_dir");
    // The file holds the kernel's own directory while the setter is given its parent:
    // "/w/sol/vadd" passes on "/w/sol". An empty entry leaves the directories as createKernel()
    // set them.
    if (!kernelDir.empty())
      k->setKernelDirs(fs::path(kernelDir).parent_path().string());
    k->setExtractedKpq(text(node, "extracted_kpq"));
    k->setGeneratedKpq(text(node, "generated_kpq"));
  }
}

void Reader::readBinaries(const pt::ptree &binaries, HPIProject &p) const {
  checkKeys(binaries, "<binaries>", {}, {"binary"});
  for (const auto &e : binaries) {
    if (e.first != "binary")
      continue;
    const pt::ptree &node = e.second;
    checkKeys(node, "<binary>", {"name", "target", "region", "compute_units"});
    const std::string name = text(node, "name");
    const std::string target = text(node, "target");
    // Called for its check alone: a target that is given must be a known device, and an empty one
    // is accepted.
    if (!target.empty())
      platform(target, "OpenCL binary '" + name + "'");
    HPIClBinary *b;
    try {
      b = p.getClBinaryMgr()->createClBinary(name, target);
    } catch (const HEXError &err) {
      fail(err.what());
    }
    b->setRegion(text(node, "region"));
    const pt::ptree &units = child(node, "compute_units");
    checkKeys(units, "<compute_units>", {}, {"compute_unit"});
    for (const auto &ue : units) {
      if (ue.first != "compute_unit")
        continue;
      checkKeys(ue.second, "<compute_unit>", {"name", "kernel", "debug"});
      const std::string kernelName = text(ue.second, "kernel");
      // Relies on readKernels() having run, whatever the order of the elements in the file.
      HPIKernel *k = p.getKernelMgr()->getKernel(kernelName);
      if (!k)
        fail("a compute unit of OpenCL binary '" + name + "' names the unknown kernel '" + kernelName + "'");
      HPIComputeUnit *cu;
      try {
        cu = b->createComputeUnit(k, text(ue.second, "name"));
      } catch (const HEXError &err) {
        fail(err.what());
      }
      cu->setDebug(text(ue.second, "debug"));
    }
  }
}

// Reads the two optional parts of a run. readRuns() has already made sure that neither is given
// twice, since the lookups here would see just the first.
void Reader::readRunState(const pt::ptree &node, HPIExpRun &run) const {
  const std::string where = "run '" + run.getName() + "'";
  // A missing element leaves the run's sources untouched, whereas an empty one sets an empty list.
  if (auto built = node.get_child_optional("built_sources")) {
    checkKeys(*built, "<built_sources> of " + where, {}, {"file"});
    std::vector<HPIExpSourceStamp> stamps;
    for (const auto &fe : *built) {
      if (fe.first != "file")
        continue;
      checkKeys(fe.second, "<file> of " + where, {"path", "mtime"});
      const std::string mtime = text(fe.second, "mtime");
      // Read as 64 bits whatever the width of long is on the platform.
      auto value = parseNumber<std::int64_t>(mtime);
      if (!value)
        fail("<mtime> in " + where + " is not a whole number: '" + mtime + "'");
      stamps.push_back({text(fe.second, "path"), *value});
    }
    run.getExpInfo()->setBuiltSources(std::move(stamps));
  }
  if (auto marks = node.get_child_optional("stale_marks")) {
    checkKeys(*marks, "<stale_marks> of " + where, {}, {"mark"});
    for (const auto &m : *marks) {
      if (m.first != "mark")
        continue;
      if (!m.second.empty())
        fail("<mark> must hold only text");
      run.getExpInfo()->addStaleMark(m.second.data());
    }
  }
}

// Works in two passes, first creating the runs and then linking parents, so a run may name a
// parent that stands after it in the file.
void Reader::readRuns(const pt::ptree &runs, HPIProject &p) const {
  checkKeys(runs, "<runs>", {}, {"run"});
  for (const auto &e : runs) {
    if (e.first != "run")
      continue;
    const pt::ptree &node = e.second;
    // Format 1 has neither <built_sources> nor <stale_marks>; both are at
    // most once.
    checkKeys(node, "<run>", {"name", "dir", "flow", "flow_version", "srcset", "status", "parents"},
              {"built_sources", "stale_marks"});
    // checkKeys() does not count names passed as lists, so repeats have to be caught here.
    for (const char *optional : {"built_sources", "stale_marks"})
      if (node.count(optional) > 1)
        fail("element <" + std::string(optional) + "> given twice in <run>");
    const std::string name = text(node, "name");
    // Stays null when <srcset> is empty, and the run is then created without a source set.
    HADAFileSet *src = nullptr;
    const std::string setName = text(node, "srcset");
    if (!setName.empty()) {
      src = p.getFileMgr()->getFileSet(setName);
      if (!src)
        fail("run '" + name + "' names the unknown file set '" + setName + "'");
    }
    HPIExpRun *run;
    try {
      run = p.getRunMgr()->createRun(name, text(node, "dir"), text(node, "flow"), text(node, "flow_version"), src);
    } catch (const HEXError &err) {
      fail(err.what());
    }
    run->setStatusText(text(node, "status"));
    // Checked in the first pass, so the second can walk the parents without checking their names
    // again.
    checkKeys(child(node, "parents"), "<parents> of run '" + name + "'", {}, {"parent"});
    readRunState(node, *run);
  }
  // Parents may come later in the file: link them once every run exists.
  for (const auto &e : runs) {
    if (e.first != "run")
      continue;
    HPIExpRun *run = p.getRunMgr()->getRun(text(e.second, "name"));
    for (const auto &pe : child(e.second, "parents")) {
      if (pe.first != "parent")
        continue;
      if (!pe.second.empty())
        fail("<parent> must hold only text");
      HPIExpRun *parent = p.getRunMgr()->getRun(pe.second.data());
      // A run that names itself is refused with the same text as an unknown one: run "b" with
      // parent "b" fails even though "b" exists.
      if (!parent || parent == run)
        fail("run '" + run->getName() + "' names the unknown parent run '" + pe.second.data() + "'");
      run->getExpInfo()->addParentRun(parent);
    }
  }
}

// Goes from the raw bytes to the tree, then the format version, then the name, and creates the
// project only after these hold. If a later step throws, the unique_ptr destroys the half-filled
// project. The stamp is handed on to readFile().
std::unique_ptr<HPIProject> Reader::read(HPISolutionDisk::Stamp &stamp) {
  // Made absolute so that a bare file name still has the parent directories needed below.
  // Normalising works on the text alone: "/w/x/../vadd/vadd.spr" becomes "/w/vadd/vadd.spr", and
  // symbolic links are not resolved.
  const fs::path file = fs::absolute(mPath).lexically_normal();
  const std::string content =
      HPISolutionDisk::readFile(file.string(), "Cannot open solution file '" + mPath + "': ", stamp);
  // The XML parser stops at a NUL byte; a file holding one is damaged.
  if (content.find('\0') != std::string::npos)
    fail("not a readable solution file (it holds NUL bytes)");
  pt::ptree doc;
  try {
    std::istringstream text(content);
    // Read without flags, so blanks in texts are kept as written and comments appear as nodes,
    // which is why the loops have to skip them.
    pt::read_xml(text, doc);
  } catch (const pt::ptree_error &err) {
    fail(std::string("not a readable solution file (") + err.what() + ")");
  }

  // Another root element, such as that of some other XML file, gets one plain text instead of the
  // details from checkKeys().
  try {
    checkKeys(doc, "the document", {kRoot});
  } catch (const HEXError &) {
    fail("not a solution file");
  }
  const pt::ptree &s = doc.get_child(kRoot);
  // The dot separates path steps, so this is the version attribute of the root element.
  auto version = s.get_optional<std::string>("<xmlattr>.version");
  if (!version)
    fail("not a solution file (no format version)");
  auto number = parseNumber<int>(*version);
  // Numbers from 1 to kFormatVersion pass. Text that is no number, zero and negatives are unknown,
  // while a larger number gets its own message about a newer tool.
  if (!number || *number < 1)
    fail("unknown format version '" + *version + "'");
  if (*number > HPISolutionFile::kFormatVersion)
    fail("written by a newer version of the tool (format " + *version + "); this version reads format " +
         std::to_string(HPISolutionFile::kFormatVersion));
  // This lookup cannot fail, because the version was found under the same node.
  for (const auto &attr : s.get_child("<xmlattr>"))
    if (attr.first != "version")
      fail("unexpected attribute '" + attr.first + "' of <" + kRoot + ">");

  checkKeys(s, "<" + std::string(kRoot) + ">",
            {"name", "device", "settings", "filesets", "kernels", "binaries", "runs"});
  const std::string name = text(s, "name");
  // The name is stored in the file and repeated in its path, and all three must agree: the name
  // "vadd" needs ".../vadd/vadd.spr". A file or directory renamed by hand is refused.
  if (file.filename() != name + ".spr" || file.parent_path().filename() != name)
    fail("a solution named '" + name + "' must be kept as " + name + "/" + name + ".spr");

  std::unique_ptr<HPIProject> p;
  try {
    // The project gets the directory above its own: for "/w/vadd/vadd.spr" that is "/w".
    p = std::make_unique<HPIProject>(name, file.parent_path().parent_path().string());
  } catch (const HEXError &err) {
    fail(err.what());
  }
  const std::string device = text(s, "device");
  // An empty device is valid and leaves the platform unset.
  if (!device.empty())
    p->setHwPlatform(platform(device, "<device>"));
  readSettings(child(s, "settings"), *p);
  // The order follows the references, not the file: file sets before the kernels and runs that
  // name them, kernels before the compute units of the binaries.
  readFileSets(child(s, "filesets"), *p);
  readKernels(child(s, "kernels"), *p);
  readBinaries(child(s, "binaries"), *p);
  readRuns(child(s, "runs"), *p);
  // Comes after the last setter, so a project that was just read starts out as unchanged.
  p->setDirty(false);
  return p;
}

} // namespace

// The stamp is dropped on return, so callers get the project alone, or a HEXError for a file that
// is refused.
std::unique_ptr<HPIProject> legacyReadSolution(const std::string &path) {
  HPISolutionDisk::Stamp stamp;
  return Reader(path).read(stamp);
}
