// cas_plain_write SRC DST: the baseline of the cas-write benchmark. Reads
// every file of SRC into memory, then writes the same lines to files of
// the same names in DST through plain std::ofstream streams.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char **argv) {
  if (argc != 3) {
    std::cerr << "usage: cas_plain_write SRC DST\n";
    return 2;
  }
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, std::vector<std::string>>> files;
  for (const fs::directory_entry &e : fs::directory_iterator(argv[1])) {
    if (!e.is_regular_file())
      continue;
    std::ifstream in(e.path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      lines.push_back(std::move(line));
    files.emplace_back(e.path().filename().string(), std::move(lines));
  }
  for (const auto &[name, lines] : files) {
    std::ofstream out(fs::path(argv[2]) / name);
    for (const std::string &line : lines)
      out << line << '\n';
    if (!out.flush()) {
      std::cerr << "cas_plain_write: cannot write " << name << '\n';
      return 1;
    }
  }
  return 0;
}
