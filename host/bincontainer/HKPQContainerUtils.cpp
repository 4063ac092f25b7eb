/*
 * Lists, extracts and extends containers whose first entry is a manifest and whose kernels lie
 * below "kernels/<name>/". Each operation starts from scan(), which reads the whole archive's
 * headers into a Catalogue and refuses a bad layout; adding to a path that does not exist skips
 * it. Extracting and adding then rewind the same reader and go through the archive again, matching
 * each entry against the Catalogue. Adding writes a complete new archive through HUTAtomicFile,
 * with the kept entries first and the new kernel last, and commits it at the end.
 */
#include "HKPQContainerUtils.h"

#include "HEXError.h"
#include "HKPQArchiveWriter.h"
#include "HKPQEntryPath.h"
#include "HKPQManifest.h"
#include "HKPQSafeExtract.h"
#include "HUTAtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kKernels = "kernels";

// The closing slash keeps similar names apart: "kernels/a/" is no prefix of
// "kernels/ab/kernel.xml".
std::string kernelPrefix(const std::string &kernel) { return kKernels + "/" + kernel + "/"; }

// A text shorter than the prefix compares unequal, so it needs no length check.
bool startsWith(const std::string &text, const std::string &prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Everything a container holds besides its manifest, checked as a whole.
struct Catalogue {
  HKPQManifest manifest;
  // In archive order and without the manifest. The second pass compares entry by entry, so this
  // order has to stay as read.
  std::vector<HKPQEntry> entries;
};

// Reads the manifest, then every header, and refuses what does not fit
// the layout: entries outside it, entries of unlisted kernels, a path held
// twice or below a file, a listed kernel without its kernel.xml.
Catalogue scan(HKPQArchiveReader &reader, bool versionCheck) {
  const HKPQLimits &limits = HKPQContainerUtils::limits();
  Catalogue cat;
  HKPQEntry entry;
  if (!reader.next(entry) || entry.isDir || entry.path != HKPQManifest::kEntryName)
    throw HEXError(reader.head() + "its first entry is not the manifest '" + HKPQManifest::kEntryName + "'");
  // Has to come before readText(), which would take the whole entry into memory.
  if (entry.size > limits.maxManifestBytes)
    throw HEXError(reader.head() + "its manifest is too large");
  cat.manifest = HKPQManifest::fromXml(reader.readText(), reader.head(), versionCheck);
  const std::set<std::string> listed(cat.manifest.kernels.begin(), cat.manifest.kernels.end());

  // files and dirs hold the paths that have entries of their own; below holds every parent folder
  // of an entry seen so far, whether or not it has one.
  std::set<std::string> files, dirs, below;
  while (reader.next(entry)) {
    const std::string shown = "entry '" + entry.path + "' ";
    const std::string &p = entry.path;
    bool fits = false;
    if (p == kKernels) {
      fits = entry.isDir;
    } else if (startsWith(p, kKernels + "/")) {
      // For "kernels/k/ip/a.v" rest is "k/ip/a.v" and kernel is "k". For "kernels/k" there is no
      // slash, so kernel is the whole rest, and the entry fits only as a folder.
      const std::string rest = p.substr(kKernels.size() + 1);
      const std::size_t slash = rest.find('/');
      const std::string kernel = rest.substr(0, slash);
      if (!listed.count(kernel))
        throw HEXError(reader.head() + shown + "belongs to no kernel of its manifest");
      fits = slash != std::string::npos || entry.isDir;
    }
    if (!fits)
      throw HEXError(reader.head() + shown + "lies outside the container's layout");
    // A folder's entry may come after its contents, so below counts against files alone. A file
    // "kernels/k/ip" after "kernels/k/ip/a.v" is refused, since the path is already in use as a
    // folder.
    if (files.count(p) || dirs.count(p) || (!entry.isDir && below.count(p)))
      throw HEXError(reader.head() + shown + "is held twice");
    // Visits each parent in turn: "kernels/k/ip/a.v" gives "kernels", "kernels/k" and
    // "kernels/k/ip". This catches a file that came before something below it; the check above
    // catches the opposite order.
    for (std::size_t slash = p.find('/'); slash != std::string::npos; slash = p.find('/', slash + 1)) {
      const std::string parent = p.substr(0, slash);
      if (files.count(parent))
        throw HEXError(reader.head() + shown + "lies below a file");
      below.insert(parent);
    }
    (entry.isDir ? dirs : files).insert(p);
    cat.entries.push_back(entry);
  }
  // Looks in files, so a folder named kernel.xml does not count.
  for (const std::string &kernel : cat.manifest.kernels)
    if (!files.count(kernelPrefix(kernel) + "kernel.xml"))
      throw HEXError(reader.head() + "kernel '" + kernel + "' has no kernel.xml");
  return cat;
}

// The path inside the destination of an extracted entry, or none.
using Placement = std::function<std::optional<std::string>(const std::string &)>;

// Writes the placed entries below directory. Every obstacle is found
// before the first write, so a refusal writes nothing; the archive is then
// read again and must hold the very entries the scan saw.
void extractPlaced(HKPQArchiveReader &reader, const Catalogue &cat, const std::string &directory,
                   const Placement &place) {
  // Works on the Catalogue alone, so the archive's data is not touched until every placed entry
  // has been asked about.
  for (const HKPQEntry &e : cat.entries) {
    const std::optional<std::string> rel = place(e.path);
    if (!rel)
      continue;
    const std::string why = HKPQSafeExtract::obstacle(directory, *rel, e.isDir);
    if (!why.empty())
      throw HEXError("Cannot extract '" + e.path + "' into '" + directory + "': " + why);
  }
  HKPQSafeExtract out(directory);
  reader.rewind();
  HKPQEntry entry;
  reader.next(entry); // the manifest, read and checked by the scan
  for (const HKPQEntry &expected : cat.entries) {
    // The obstacles were looked for with the scan's paths and kinds. An entry that differs now
    // could be written to a place nobody checked, so path, kind and size must agree.
    if (!reader.next(entry) || entry.path != expected.path || entry.isDir != expected.isDir ||
        entry.size != expected.size)
      throw HEXError(reader.head() + "it changed while it was read");
    const std::optional<std::string> rel = place(entry.path);
    // Its data is left unread; the next call of next() passes over it.
    if (!rel)
      continue;
    if (entry.isDir)
      out.makeDir(*rel);
    else
      out.writeFile(*rel, entry.executable, [&reader](const auto &sink) { reader.readData(sink); });
  }
  // Reached only when every entry matched the scan and every placed one was written.
  out.commit();
}

// Takes its answer from the Catalogue, not from the disk, so dir has to be the folder that the
// kernel's own prefix was mapped to.
HKPQExtractedKernel describe(const Catalogue &cat, const std::string &kernel, const std::string &dir) {
  HKPQExtractedKernel k;
  k.name = kernel;
  k.directory = dir;
  k.kernelXml = (fs::path(dir) / "kernel.xml").string();
  const std::string prefix = kernelPrefix(kernel);
  for (const HKPQEntry &e : cat.entries) {
    if (!startsWith(e.path, prefix))
      continue;
    const std::string rel = e.path.substr(prefix.size());
    // The folder needs no entry of its own: "ip/a.v" is enough to set ipDirectory. A name like
    // "ipx" matches neither test.
    if (rel == "ip" || startsWith(rel, "ip/"))
      k.ipDirectory = (fs::path(dir) / "ip").string();
    // Takes files at any depth below "cpu", in archive order, and leaves folders out.
    if (!e.isDir && startsWith(rel, "cpu/"))
      k.cpuSources.push_back((fs::path(dir) / rel).string());
  }
  return k;
}

// ----------------------------------------------------------------- adding

// One file or folder of the kernel being added, with its source on disk.
struct NewEntry {
  std::string path;
  // Stays empty for folders, whose contents come as entries of their own.
  std::string source;
  bool isDir = false;
  std::int64_t size = 0;
  bool executable = false;
  std::int64_t mtime = 0;
};

NewEntry fileEntry(const std::string &path, const std::string &source, const struct stat &st) {
  NewEntry e;
  e.path = path;
  e.source = source;
  // This size goes into the archive's header, and copyFrom() must later deliver exactly as much,
  // or addFile() throws.
  e.size = st.st_size;
  e.executable = (st.st_mode & S_IXUSR) != 0;
  e.mtime = st.st_mtime;
  return e;
}

// The user's own file (links to it are the user's choice): it must be a
// regular file.
NewEntry userFile(const std::string &what, const std::string &source, const std::string &path) {
  struct stat st;
  if (::stat(source.c_str(), &st) != 0)
    throw HEXError("Cannot add " + what + " '" + source + "': " + std::strerror(errno));
  if (!S_ISREG(st.st_mode))
    throw HEXError("Cannot add " + what + " '" + source + "': it is not a regular file");
  return fileEntry(path, source, st);
}

// The IP folder's tree in name order, walked without following links.
void walkIpFolder(const std::string &root, const std::string &prefix, std::vector<NewEntry> &out) {
  std::error_code ec;
  const fs::file_status top = fs::status(root, ec);
  if (ec || !fs::is_directory(top))
    throw HEXError("Cannot add IP folder '" + root + "': it is not a folder");
  NewEntry dir;
  dir.path = prefix;
  dir.isDir = true;
  struct stat st;
  if (::stat(root.c_str(), &st) == 0)
    dir.mtime = st.st_mtime;
  out.push_back(dir);
  std::vector<fs::path> children;
  // An error in opening or advancing ends the loop through ec, so ec is tested before the list is
  // used; otherwise a half-read folder would pass as complete.
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    children.push_back(it->path());
  if (ec)
    throw HEXError("Cannot read IP folder '" + root + "': " + ec.message());
  // The iterator's order is unspecified; sorting gives the same tree the same entry order each
  // time.
  std::sort(children.begin(), children.end());
  for (const fs::path &child : children) {
    const std::string name = child.filename().string();
    const std::string path = prefix + "/" + name;
    // The reader puts each path through the same check, so a name let in here would make the
    // finished container unreadable.
    if (!HKPQEntryPath::problem(path).empty())
      throw HEXError("Cannot add '" + child.string() + "': its name " + HKPQEntryPath::problem(path));
    struct stat st;
    if (::lstat(child.c_str(), &st) != 0)
      throw HEXError("Cannot add '" + child.string() + "': " + std::strerror(errno));
    if (S_ISDIR(st.st_mode))
      walkIpFolder(child.string(), path, out);
    else if (S_ISREG(st.st_mode))
      out.push_back(fileEntry(path, child.string(), st));
    else
      throw HEXError("Cannot add '" + child.string() +
                     "': " + (S_ISLNK(st.st_mode) ? "it is a symbolic link" : "it is not a regular file") +
                     "; a container holds only files and folders");
  }
}

// Opens the source only when its turn to be written comes, and closes the descriptor on each way
// out.
void copyFrom(const NewEntry &e, const std::function<void(const char *, std::size_t)> &sink) {
  const int fd = ::open(e.source.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    throw HEXError("Cannot read '" + e.source + "': " + std::strerror(errno));
  char buf[64 * 1024];
  while (true) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal interrupted the read before it delivered anything, so it is tried again.
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      // Taken before close(), which may change errno.
      const std::string why = std::strerror(errno);
      ::close(fd);
      throw HEXError("Cannot read '" + e.source + "': " + why);
    }
    if (n == 0)
      break;
    // The sink throws when the file has grown since its stat or the archive cannot be written, and
    // the descriptor has no owner that would close it then.
    try {
      sink(buf, static_cast<std::size_t>(n));
    } catch (...) {
      ::close(fd);
      throw;
    }
  }
  ::close(fd);
}

} // namespace

// One set of caps for the whole process, handed out by reference so that callers can change it. A
// reader copies the caps when it is built, so a change does not reach the entry and byte caps of
// one already open.
HKPQLimits &HKPQContainerUtils::limits() {
  static HKPQLimits caps;
  return caps;
}

// Scans the whole container, not just the manifest, so a bad entry anywhere makes it throw. names
// is assigned after the scan and keeps its old value if that fails.
bool HKPQContainerUtils::getKernelNamesInKPQContainer(const std::string &path, std::vector<std::string> &names) {
  HKPQArchiveReader reader(path, limits());
  names = scan(reader, false).manifest.kernels;
  return true;
}

std::shared_ptr<HKPQExtractedKernel> HKPQContainerUtils::extractKernelFromKPQContainer(const std::string &path,
                                                                                       const std::string &kernelName,
                                                                                       const std::string &directory,
                                                                                       bool versionCheck) {
  HKPQArchiveReader reader(path, limits());
  const Catalogue cat = scan(reader, versionCheck);
  if (std::find(cat.manifest.kernels.begin(), cat.manifest.kernels.end(), kernelName) == cat.manifest.kernels.end())
    throw HEXError(reader.head() + "it holds no kernel '" + kernelName + "'");
  const std::string prefix = kernelPrefix(kernelName);
  // Strips the kernel's name too, so "kernels/k/ip/a.v" lands at "ip/a.v" directly in the
  // directory. Other kernels, and the entry "kernels/k" itself, have no place and are skipped.
  extractPlaced(reader, cat, directory, [&prefix](const std::string &p) -> std::optional<std::string> {
    if (!startsWith(p, prefix))
      return std::nullopt;
    return p.substr(prefix.size());
  });
  return std::make_shared<HKPQExtractedKernel>(describe(cat, kernelName, directory));
}

std::vector<HKPQExtractedKernel>
HKPQContainerUtils::extractKPQContainer(const std::string &path, const std::string &directory, bool versionCheck) {
  HKPQArchiveReader reader(path, limits());
  const Catalogue cat = scan(reader, versionCheck);
  const std::string prefix = kKernels + "/";
  // Strips just "kernels/", so "kernels/k/ip/a.v" lands at "k/ip/a.v" and kernels stay apart.
  // describe() is given the matching folder for each kernel below.
  extractPlaced(reader, cat, directory, [&prefix](const std::string &p) -> std::optional<std::string> {
    if (!startsWith(p, prefix))
      return std::nullopt;
    return p.substr(prefix.size());
  });
  std::vector<HKPQExtractedKernel> kernels;
  for (const std::string &k : cat.manifest.kernels)
    kernels.push_back(describe(cat, k, (fs::path(directory) / k).string()));
  return kernels;
}

bool HKPQContainerUtils::addKernelToKPQContainer(const std::string &path, const std::string &kernelName,
                                                 const std::string &kernelXml, const std::string &ipDirectory,
                                                 const std::vector<std::string> &cpuSources,
                                                 const std::vector<std::string> &, const std::string &,
                                                 const std::string &, const std::string &, const std::string &,
                                                 const std::string &, const std::string &, const std::string &, bool,
                                                 bool, bool, bool replaceExisting) {
  const std::string head = "Cannot add kernel '" + kernelName + "' to '" + path + "': ";
  const std::string nameProblem = HKPQEntryPath::kernelNameProblem(kernelName);
  if (!nameProblem.empty())
    throw HEXError(head + "the kernel name " + nameProblem);
  if (kernelXml.empty())
    throw HEXError(head + "no kernel.xml given");

  // Everything the new kernel brings is checked before anything is written.
  const std::string prefix = kernelPrefix(kernelName);
  std::vector<NewEntry> added;
  added.push_back(userFile("kernel description", kernelXml, prefix + "kernel.xml"));
  if (!ipDirectory.empty())
    walkIpFolder(ipDirectory, prefix + "ip", added);
  // CPU sources from different folders all land in one "cpu" folder under their bare names, so
  // "a/main.cpp" and "b/main.cpp" would collide.
  std::set<std::string> cpuNames;
  for (const std::string &source : cpuSources) {
    if (source.empty())
      throw HEXError(head + "a CPU source entry is empty");
    const std::string name = fs::path(source).filename().string();
    if (!HKPQEntryPath::kernelNameProblem(name).empty())
      throw HEXError(head + "CPU source '" + source + "' has no usable file name");
    if (!cpuNames.insert(name).second)
      throw HEXError(head + "two CPU sources are named '" + name + "'");
    added.push_back(userFile("CPU source", source, prefix + "cpu/" + name));
  }

  // The old container, when there is one, is read whole and strictly. A
  // newer format is never rewritten by this older writer.
  std::unique_ptr<HKPQArchiveReader> old;
  Catalogue cat;
  struct stat st;
  // ENOENT alone means a new container. After any other error the reader tries the path and
  // reports why it fails, so an existing container is not taken for a missing one.
  if (::stat(path.c_str(), &st) == 0 || errno != ENOENT) {
    old = std::make_unique<HKPQArchiveReader>(path, limits());
    cat = scan(*old, true);
  }
  std::vector<std::string> &kernels = cat.manifest.kernels;
  const bool replacing = std::find(kernels.begin(), kernels.end(), kernelName) != kernels.end();
  if (replacing && !replaceExisting)
    throw HEXError(head + "the container holds a kernel of that name already");
  // A replaced kernel moves to the end of the list, as its entries do in the archive: replacing a
  // in a, b, c gives b, c, a.
  kernels.erase(std::remove(kernels.begin(), kernels.end(), kernelName), kernels.end());
  kernels.push_back(kernelName);
  cat.manifest.version = kFormatVersion;

  const std::string manifest = cat.manifest.toXml();
  // The 1 is the manifest, which cat.entries leaves out. The sums cover what the new archive will
  // hold, so the reader's caps will not refuse the result later.
  std::size_t count = 1 + added.size();
  std::int64_t total = static_cast<std::int64_t>(manifest.size());
  // Has to leave out the same entries as the copy loop below: those under "kernels/k/" and the
  // folder entry "kernels/k" itself, which lacks the closing slash.
  for (const HKPQEntry &e : cat.entries)
    if (!startsWith(e.path, prefix) && e.path != prefix.substr(0, prefix.size() - 1)) {
      ++count;
      total += e.size;
    }
  for (const NewEntry &e : added)
    total += e.size;
  if (count > limits().maxEntries || total > limits().maxTotalBytes)
    throw HEXError(head + "the container would exceed " + std::to_string(limits().maxEntries) + " entries or " +
                   std::to_string(limits().maxTotalBytes) + " bytes");

  const fs::path folder = fs::path(path).parent_path();
  std::error_code ec;
  if (!folder.empty())
    fs::create_directories(folder, ec);
  HUTAtomicFile::Writer file(path);
  // Declared after file, so it is destroyed first, while file still exists.
  HKPQArchiveWriter out(file.fd(), head);
  // Goes first because scan() accepts the manifest nowhere else. The fixed time 0 keeps the moment
  // of writing out of it.
  out.addText(HKPQManifest::kEntryName, manifest, 0);
  if (old) {
    // The scan has read to the end, so the reader starts over; the old manifest is then passed by,
    // as the new one is already written.
    old->rewind();
    HKPQEntry entry;
    old->next(entry);
    for (const HKPQEntry &expected : cat.entries) {
      // The limits and the manifest were worked out from the scan, so the second pass must meet
      // the same entries.
      if (!old->next(entry) || entry.path != expected.path || entry.isDir != expected.isDir ||
          entry.size != expected.size)
        throw HEXError(old->head() + "it changed while it was read");
      if (startsWith(entry.path, prefix) || entry.path + "/" == prefix)
        continue;
      if (entry.isDir)
        out.addDir(entry.path, entry.mtime);
      else
        out.addFile(entry.path, entry.size, entry.executable, entry.mtime,
                    [&old](const auto &sink) { old->readData(sink); });
    }
  }
  // The sources are read only now; addFile() refuses one whose length no longer fits the size
  // noted earlier.
  for (const NewEntry &e : added) {
    if (e.isDir)
      out.addDir(e.path, e.mtime);
    else
      out.addFile(e.path, e.size, e.executable, e.mtime, [&e](const auto &sink) { copyFrom(e, sink); });
  }
  // close() writes the archive's end, so it has to come before commit(). An error anywhere earlier
  // throws past commit().
  out.close();
  file.commit();
  return true;
}
