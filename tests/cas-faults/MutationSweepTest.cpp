// Damaged sample designs through cas-write: bytes flipped, the file cut
// short, keys deleted one at a time, values nested far deeper than a design
// is. Every run must end with a refusal (status 1, a message that names the
// file, the output folder as it was) or with a whole set of models; a
// signal, another status, a left-over temporary or a partial folder fails.
// The child runs under a CPU-time limit, so a hang ends as a signal too.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Mutant {
  std::string what;
  std::string text;
};

std::string readFile(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path &p, const std::string &text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Every member of every object, as the path of keys and indices to it.
void collectMembers(const json &v, std::vector<std::vector<json>> &out, std::vector<json> &path) {
  if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      path.push_back(it.key());
      out.push_back(path);
      collectMembers(it.value(), out, path);
      path.pop_back();
    }
  } else if (v.is_array()) {
    for (std::size_t i = 0; i < v.size(); ++i) {
      path.push_back(i);
      collectMembers(v[i], out, path);
      path.pop_back();
    }
  }
}

std::string describe(const std::vector<json> &path) {
  std::string s;
  for (const json &step : path)
    s += "/" + (step.is_string() ? step.get<std::string>() : std::to_string(step.get<std::size_t>()));
  return s;
}

std::vector<Mutant> mutants(const std::string &text) {
  std::vector<Mutant> out;
  std::mt19937 rng(20261226);
  const std::string bytes = "{}[]\":,09-e. \x01\xff";
  for (int i = 0; i < 24 && !text.empty(); ++i) {
    std::string t = text;
    const std::size_t at = rng() % t.size();
    if (i % 2 == 0)
      t[at] = static_cast<char>(t[at] ^ (1 << (rng() % 8)));
    else
      t[at] = bytes[rng() % bytes.size()];
    out.push_back({"byte " + std::to_string(at) + " changed", t});
  }
  for (int i = 0; i <= 12; ++i) {
    const std::size_t n = text.size() * static_cast<std::size_t>(i) / 13;
    out.push_back({"cut to " + std::to_string(n) + " bytes", text.substr(0, n)});
  }
  out.push_back({"cut by one byte", text.substr(0, text.size() - 1)});

  const json root = json::parse(text);
  std::vector<std::vector<json>> members;
  std::vector<json> path;
  collectMembers(root, members, path);
  const std::size_t step = std::max<std::size_t>(1, members.size() / 20);
  for (std::size_t i = 0; i < members.size(); i += step) {
    json copy = root;
    json *parent = &copy;
    const std::vector<json> &p = members[i];
    for (std::size_t k = 0; k + 1 < p.size(); ++k)
      parent = p[k].is_string() ? &(*parent)[p[k].get<std::string>()] : &(*parent)[p[k].get<std::size_t>()];
    parent->erase(p.back().get<std::string>());
    out.push_back({"key " + describe(p) + " deleted", copy.dump()});
  }

  // Nesting far past any design: the whole file inside 100,000 arrays, and
  // the first function's return type as a structure 50,000 deep.
  out.push_back({"nested 100000 deep", std::string(100000, '[') + text + std::string(100000, ']')});
  json deep = root;
  if (deep.contains("functions") && deep["functions"].is_array() && !deep["functions"].empty()) {
    const std::string marker = "\"@deep@\"";
    deep["functions"][0]["return"] = "@deep@";
    std::string t = deep.dump();
    t.replace(t.find(marker), marker.size(), std::string(50000, '[') + "\"i8\"" + std::string(50000, ']'));
    out.push_back({"return type 50000 deep", t});
  }
  return out;
}

struct DriverRun {
  bool exited = false;
  int status = 0;
  int signal = 0;
  std::string err;
};

DriverRun runDriver(const fs::path &design, const fs::path &outDir, const fs::path &errFile) {
  DriverRun r;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      ::dup2(fd, 2);
      ::close(fd);
    }
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0)
      ::dup2(null, 1);
    // A design that keeps the driver busy ends with SIGXCPU, as a hang.
    const rlimit cpu{60, 60};
    ::setrlimit(RLIMIT_CPU, &cpu);
    ::execl(KELQ_CAS_WRITE, KELQ_CAS_WRITE, design.c_str(), outDir.c_str(), static_cast<char *>(nullptr));
    ::_exit(127);
  }
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  r.exited = WIFEXITED(ws);
  r.status = r.exited ? WEXITSTATUS(ws) : -1;
  r.signal = WIFSIGNALED(ws) ? WTERMSIG(ws) : 0;
  r.err = readFile(errFile);
  return r;
}

std::vector<std::string> folderNames(const fs::path &dir) {
  std::vector<std::string> names;
  for (const auto &e : fs::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<fs::path> sampleDesigns() {
  std::vector<fs::path> out;
  const fs::path src = KELQ_SOURCE_DIR;
  for (const char *dir :
       {"tests/cas-single/designs", "tests/cas-multi/designs", "tests/cas-frame", "tests/cas-faults/designs", "demo"})
    for (const auto &e : fs::directory_iterator(src / dir))
      if (e.path().extension() == ".json")
        out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

class MutationSweep : public ::testing::TestWithParam<fs::path> {};

TEST_P(MutationSweep, EndsInARefusalOrAWholeSetOfModels) {
  const fs::path design = GetParam();
  const fs::path work = fs::path(KELQ_WORK_DIR) / design.stem();
  fs::remove_all(work);
  fs::create_directories(work);
  const fs::path input = work / "mutant.json";
  const fs::path out = work / "out";
  int refused = 0;
  int written = 0;
  for (const Mutant &m : mutants(readFile(design))) {
    SCOPED_TRACE(design.filename().string() + ": " + m.what);
    fs::remove_all(out);
    fs::create_directories(out);
    writeFile(out / "keep.txt", "untouched");
    writeFile(input, m.text);
    const DriverRun r = runDriver(input, out, work / "stderr.txt");
    if (!r.exited || (r.status != 0 && r.status != 1)) {
      writeFile(work / ("failed-" + std::to_string(refused + written) + ".json"), m.text);
      ADD_FAILURE() << "cas-write ended with status " << r.status << ", signal " << r.signal << ": " << r.err;
      continue;
    }
    // A sanitizer build reports undefined behaviour on stderr and goes on.
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
    const std::vector<std::string> names = folderNames(out);
    if (r.status == 1) {
      ++refused;
      EXPECT_EQ(names, std::vector<std::string>{"keep.txt"}) << r.err;
      EXPECT_EQ(r.err.rfind("cas-write: error: " + input.string(), 0), 0u) << r.err;
      continue;
    }
    ++written;
    EXPECT_TRUE(std::count(names.begin(), names.end(), "header.cas.h")) << "no header.cas.h";
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string &n) { return n.size() > 4 && n.substr(n.size() - 4) == ".tcl"; }),
              1);
    for (const std::string &n : names)
      EXPECT_EQ(n.find(".cas-write-"), std::string::npos) << "a temporary file is left: " << n;
  }
  // Most mutants break the file; a sweep that refuses none tested nothing.
  EXPECT_GT(refused, 0);
  fs::remove_all(work);
}

std::string designName(const ::testing::TestParamInfo<fs::path> &info) {
  std::string name = fs::relative(info.param, KELQ_SOURCE_DIR).replace_extension().string();
  for (char &c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)))
      c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Samples, MutationSweep, ::testing::ValuesIn(sampleDesigns()), designName);

} // namespace
