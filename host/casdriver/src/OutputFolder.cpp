/*
 * Puts a set of files into a folder in stages: check the names, make the folders, stage the texts,
 * give the old files a second name, then rename. The lists paths, staged and kept run parallel to
 * files, so one index means the same file in each. A failure during the making or staging is
 * rolled back by undo, and a later one by restore, which also has to deal with targets already
 * replaced.
 */
#include "OutputFolder.h"

#include "AtomicFile.h"

#include "synth/DesignError.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace casdriver {

namespace {

// The folders of dir that do not exist yet, outermost first, and the
// nearest one that does.
std::vector<fs::path> missingFolders(const fs::path &dir, fs::path &existing) {
  std::vector<fs::path> missing;
  // Walks upwards, inserting at the front. For "out/a/b" where only "out" exists, the result is
  // "out/a", "out/a/b", and existing is "out".
  fs::path p = dir.empty() ? fs::path(".") : dir;
  std::error_code ec;
  while (!p.empty() && !fs::exists(p, ec)) {
    missing.insert(missing.begin(), p);
    fs::path parent = p.parent_path();
    // A root is its own parent, so without this stop the loop would not end.
    if (parent == p)
      break;
    p = parent;
  }
  // A relative path with no existing part runs up to the empty path, which stands for the current
  // folder.
  existing = p.empty() ? fs::path(".") : p;
  return missing;
}

long limitOf(const fs::path &folder, int name, long fallback) {
  errno = 0;
  // pathconf gives -1 both on failure and when there is no fixed limit; either way the fallback is
  // used.
  const long v = ::pathconf(folder.c_str(), name);
  return v > 0 ? v : fallback;
}

std::string shortened(const std::string &name) { return name.size() <= 40 ? name : name.substr(0, 40) + "..."; }

} // namespace

std::vector<std::string> writeOutputFolder(const std::string &dir, const std::vector<ModelFile> &files,
                                           const std::string &designFile) {
  fs::path existing;
  const std::vector<fs::path> missing = missingFolders(fs::path(dir), existing);
  const long nameMax = limitOf(existing, _PC_NAME_MAX, 255);
  const long pathMax = limitOf(existing, _PC_PATH_MAX, PATH_MAX);

  // Every name first: nothing is made while one of them cannot be.
  std::vector<std::string> paths;
  for (const ModelFile &file : files) {
    const std::string path = (fs::path(dir) / file.name).string();
    std::string problem;
    // The path limit counts the closing null byte and the name limit does not. With a limit of
    // 4096 a path of 4095 bytes passes and one of 4096 is refused.
    if (static_cast<long>(file.name.size()) > nameMax)
      problem = "the file name '" + shortened(file.name) + "' has " + std::to_string(file.name.size()) +
                " characters; a file name in " + dir + " may have at most " + std::to_string(nameMax);
    else if (static_cast<long>(path.size()) >= pathMax)
      problem = "the path of '" + shortened(file.name) + "' has " + std::to_string(path.size()) +
                " characters; a path may have at most " + std::to_string(pathMax - 1);
    std::error_code ec;
    if (problem.empty() && fs::is_directory(path, ec))
      problem = "the model file " + path + " would replace a folder";
    if (!problem.empty())
      throw synth::DesignError(designFile + (file.where.empty() ? "" : ": " + file.where), problem);
    paths.push_back(path);
  }

  std::vector<fs::path> made;
  std::vector<std::string> staged;
  // Staged files go first and folders innermost first, because fs::remove takes a folder only when
  // it is empty. Errors are ignored so that the first failure is the one reported.
  auto undo = [&] {
    for (const std::string &s : staged)
      discardFile(s);
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
      std::error_code ec;
      fs::remove(*it, ec);
    }
  };
  try {
    for (const fs::path &folder : missing) {
      std::error_code ec;
      if (!fs::create_directory(folder, ec) && ec)
        throw std::runtime_error("cannot make the folder " + folder.string() + ": " + ec.message());
      made.push_back(folder);
    }
    for (const ModelFile &file : files)
      staged.push_back(stageFile(dir.empty() ? "." : dir, file.text));
  } catch (...) {
    undo();
    throw;
  }
  // Renames within one folder of names already checked. Each file it
  // replaces is kept under a second name until all are in place, so that
  // a failing rename can put the old files back.
  std::vector<std::string> kept(files.size());
  // done is the number of targets already replaced. If the third of four renames fails, done is 2:
  // the first two get their old file back, or are deleted if there was none, while the other two
  // only lose their second name and staged file.
  auto restore = [&](std::size_t done) {
    for (std::size_t k = 0; k < done; ++k) {
      if (!kept[k].empty())
        std::rename(kept[k].c_str(), paths[k].c_str());
      else
        ::unlink(paths[k].c_str());
    }
    for (std::size_t k = done; k < files.size(); ++k) {
      if (!kept[k].empty())
        ::unlink(kept[k].c_str());
      discardFile(staged[k]);
    }
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
      std::error_code ec;
      fs::remove(*it, ec);
    }
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::error_code ec;
    if (!fs::exists(paths[i], ec))
      continue;
    kept[i] = staged[i] + ".old";
    // A hard link leaves the old file in place under its own name until the rename. Targets that
    // do not exist keep an empty entry, which restore reads as "delete the new file".
    if (::link(paths[i].c_str(), kept[i].c_str()) != 0) {
      const int saved = errno;
      // Cleared so that restore does not delete a name this call failed to make. errno was saved
      // first because the clean-up may overwrite it.
      kept[i].clear();
      restore(0);
      throw std::runtime_error("cannot keep " + paths[i] + " while it is replaced: " + std::strerror(saved));
    }
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    try {
      commitFile(staged[i], paths[i]);
    } catch (...) {
      restore(i);
      throw;
    }
  }
  // All targets are in place, so dropping the second names is what finally gives up the old
  // contents.
  for (const std::string &k : kept)
    if (!k.empty())
      ::unlink(k.c_str());
  return paths;
}

} // namespace casdriver
