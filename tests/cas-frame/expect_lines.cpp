// expect_lines FILE EXPECTATIONS: checks a generated file against a list of
// expected lines, one per line of EXPECTATIONS. A plain line must appear,
// whole, after the line matched before it; a line starting with "!" must
// appear nowhere; "%%" starts a comment; "<blank>" stands for an empty line
// and "<indent N>" for a line of N blanks only.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> readLines(const char *path, bool &ok) {
  std::ifstream in(path);
  ok = static_cast<bool>(in);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

std::string decode(const std::string &want) {
  if (want == "<blank>")
    return "";
  if (want.rfind("<indent ", 0) == 0 && want.back() == '>')
    return std::string(std::stoul(want.substr(8)), ' ');
  return want;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::cerr << "usage: expect_lines FILE EXPECTATIONS\n";
    return 2;
  }
  bool ok = false;
  const std::vector<std::string> text = readLines(argv[1], ok);
  if (!ok) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 2;
  }
  const std::vector<std::string> expectations = readLines(argv[2], ok);
  if (!ok) {
    std::cerr << "cannot read " << argv[2] << "\n";
    return 2;
  }

  int failures = 0;
  auto at = text.begin();
  for (const std::string &e : expectations) {
    if (e.empty() || e.rfind("%%", 0) == 0)
      continue;
    if (e[0] == '!') {
      const std::string banned = decode(e.substr(1));
      if (std::find(text.begin(), text.end(), banned) != text.end()) {
        std::cerr << argv[1] << ": unexpected line '" << banned << "'\n";
        ++failures;
      }
      continue;
    }
    const std::string want = decode(e);
    auto found = std::find(at, text.end(), want);
    if (found == text.end()) {
      std::cerr << argv[1] << ": expected, after line " << (at - text.begin()) << ": '" << want << "'\n";
      ++failures;
      continue;
    }
    at = found + 1;
  }
  if (failures) {
    std::cerr << "--- " << argv[1] << " ---\n";
    for (const std::string &line : text)
      std::cerr << line << "\n";
  }
  return failures ? 1 : 0;
}
