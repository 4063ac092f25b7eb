// The floor of writing the model headers: the bytes of every file of a
// folder, read beforehand, written to files of the same names in another
// folder with one write each. Shared by the baselines of
// bench/cas_write.tcl.
#pragma once

#include "HUTOwnedFd.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>

namespace pure_write {

using Files = std::vector<std::pair<std::string, std::string>>;

// Every regular file of dir: its name and its bytes.
inline Files readFolder(const std::filesystem::path &dir) {
  Files files;
  for (const std::filesystem::directory_entry &e : std::filesystem::directory_iterator(dir)) {
    if (!e.is_regular_file())
      continue;
    std::ifstream in(e.path(), std::ios::binary);
    files.emplace_back(e.path().filename().string(),
                       std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  return files;
}

// Writes each file to dst; false (and a message) on the first failure.
inline bool writeFolder(const Files &files, const std::filesystem::path &dst, const char *program) {
  for (const auto &[name, bytes] : files) {
    const std::string path = (dst / name).string();
    HUTOwnedFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0 || !HUTWriteAll(fd.get(), bytes.data(), bytes.size()) || ::close(fd.release()) != 0) {
      std::fprintf(stderr, "%s: cannot write %s: %s\n", program, path.c_str(), std::strerror(errno));
      return false;
    }
  }
  return true;
}

} // namespace pure_write
