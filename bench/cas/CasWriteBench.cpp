// Time of fsmd::CasWriter::write for functions of 1,000, 10,000 and 100,000
// operations, against writing the same bytes, line by line, to a plain
// in-memory stream. Counters per size:
//   ops        operations of the function (the return included)
//   bytes      bytes the writer puts on its three streams
//   ns_per_op  writer time per operation (the fastest run's)
//   plain_us   time of the plain stream for the same lines
//   ratio      writer time / plain-stream time
// Writer and plain stream run in turn within each iteration, so a load
// change on the machine strikes both alike (the plain stream is timed on
// its second run, with the lines back in cache); each figure is the
// fastest of the iterations, the run least disturbed by other load.
// The complexity fit (BigO, RMS) of each family tells whether cost grows
// linearly with the operation count.

#include "ChainDesign.h"

#include "fsmd/CasWriter.h"
#include "fsmd/DataModel.h"
#include "fsmd/DesignInfo.h"
#include "synth/Design.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kOpsPerState = 10;

// What the writer puts on its streams: model header, Tcl description and
// counter declarations.
struct Output {
  std::string header, tcl, counters;

  std::size_t bytes() const { return header.size() + tcl.size() + counters.size(); }
  bool operator==(const Output &o) const { return header == o.header && tcl == o.tcl && counters == o.counters; }
};

std::vector<std::string> splitLines(const std::string &text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos)
      end = text.size();
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return lines;
}

// One design per size, built once: Google Benchmark calls a benchmark more
// than once while it settles the iteration count.
struct Subject {
  std::unique_ptr<synth::Design> design;
  fsmd::Fsmd *function = nullptr;
  std::size_t ops = 0;
  Output expected;
  std::vector<std::string> headerLines, tclLines, counterLines;
};

// The writer as the driver runs it on a one-function design: the function
// is the top, no extra flags, a fresh counter-name list. Both attribute
// tables are emptied before the clock starts, so every run starts from the
// same state and is not charged for freeing the run before it.
Output writeModel(fsmd::Fsmd *f, Clock::duration *elapsed) {
  fsmd::DesignInfo::clear_global();
  fsmd::DesignInfo::clear_local();
  std::ostringstream header, tcl, counters;
  std::vector<std::string> counterNames;
  const Clock::time_point start = Clock::now();
  {
    fsmd::CasWriter writer(f, header, tcl, counters, true, false, false, false, 1, counterNames);
    writer.write();
  }
  if (elapsed)
    *elapsed = Clock::now() - start;
  return {header.str(), tcl.str(), counters.str()};
}

void writeLines(std::ostream &os, const std::vector<std::string> &lines) {
  for (const std::string &line : lines)
    os << line << '\n';
}

// The plain-stream reference: the writer's lines, each stream to its own
// fresh std::ostringstream, as the writer's streams are.
Clock::duration writePlain(const Subject &s) {
  std::ostringstream header, tcl, counters;
  const Clock::time_point start = Clock::now();
  writeLines(header, s.headerLines);
  writeLines(tcl, s.tclLines);
  writeLines(counters, s.counterLines);
  const Clock::duration elapsed = Clock::now() - start;
  benchmark::DoNotOptimize(header.tellp());
  benchmark::DoNotOptimize(tcl.tellp());
  benchmark::DoNotOptimize(counters.tellp());
  return elapsed;
}

// Emptied by main() before the process ends: a design must not outlive the
// synthesis manager, a function-local static made after this map.
std::map<unsigned, Subject> subjects;

const Subject &subjectOf(unsigned numOps) {
  auto it = subjects.find(numOps);
  if (it != subjects.end())
    return it->second;

  Subject s;
  s.design = casbench::makeChainDesign(numOps, kOpsPerState);
  s.function = s.design->getTop();
  s.ops = s.function->getOperations().size();
  s.expected = writeModel(s.function, nullptr);
  s.headerLines = splitLines(s.expected.header);
  s.tclLines = splitLines(s.expected.tcl);
  s.counterLines = splitLines(s.expected.counters);
  return subjects.emplace(numOps, std::move(s)).first->second;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void setCommonCounters(benchmark::State &state, const Subject &s) {
  state.counters["ops"] = static_cast<double>(s.ops);
  state.counters["bytes"] = static_cast<double>(s.expected.bytes());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.expected.bytes()));
  state.SetComplexityN(static_cast<std::int64_t>(s.ops));
}

void BM_CasWrite(benchmark::State &state) {
  const Subject &s = subjectOf(static_cast<unsigned>(state.range(0)));
  std::vector<double> writerRuns, plainRuns;
  bool same = true;
  for (auto _ : state) {
    Clock::duration elapsed{};
    const Output out = writeModel(s.function, &elapsed);
    state.SetIterationTime(seconds(elapsed));
    writerRuns.push_back(seconds(elapsed));
    writePlain(s); // untimed: refills the caches the writer's run emptied
    plainRuns.push_back(seconds(writePlain(s)));
    same = same && out == s.expected;
  }
  if (!same) {
    state.SkipWithError("the writer gave different output for the same design");
    return;
  }
  const double writer = *std::min_element(writerRuns.begin(), writerRuns.end());
  const double plain = *std::min_element(plainRuns.begin(), plainRuns.end());
  setCommonCounters(state, s);
  state.counters["ns_per_op"] = writer / static_cast<double>(s.ops) * 1e9;
  state.counters["plain_us"] = plain * 1e6;
  state.counters["ratio"] = plain > 0 ? writer / plain : 0;
}

// The reference alone, timed by Google Benchmark itself.
void BM_PlainStream(benchmark::State &state) {
  const Subject &s = subjectOf(static_cast<unsigned>(state.range(0)));
  for (auto _ : state)
    state.SetIterationTime(seconds(writePlain(s)));
  setCommonCounters(state, s);
}

BENCHMARK(BM_CasWrite)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_PlainStream)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  subjects.clear();
  return 0;
}
