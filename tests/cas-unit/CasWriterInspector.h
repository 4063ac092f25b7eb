// Read access to a writer's analysis maps for the unit tests (a friend of
// fsmd::CasWriter).
#pragma once

#include "fsmd/CasWriter.h"

#include <sstream>
#include <string>
#include <vector>

namespace fsmd {

// The accessors return references into the writer, not copies, so a result must not outlive the
// writer it came from.
class CasWriterInspector {
public:
  // Fills the maps without writing the model; until this or write() has run, the accessors below
  // show what the constructor left.
  static void analyze(CasWriter &w) { w.analyze(); }
  static const auto &stateOps(const CasWriter &w) { return w.mStateOps; }
  static const auto &controlToPhis(const CasWriter &w) { return w.mControlToPhis; }
  static const auto &phiFirstUseState(const CasWriter &w) { return w.mPhiFirstUseState; }
  static const auto &callees(const CasWriter &w) { return w.mCallees; }
  static const auto &portBinding(const CasWriter &w) { return w.mPortBinding; }
  static const auto &channels(const CasWriter &w) { return w.mChannels; }
  static const auto &instanceNames(const CasWriter &w) { return w.mInstanceNames; }
  static bool allPortsOutputOnly(const CasWriter &w) { return w.mAllPortsOutputOnly; }
  static const std::string &className(const CasWriter &w) { return w.mClassName; }
  static std::string fifoCounterName(const std::string &className, const std::string &port) {
    return CasWriter::getFifoCounterName(className, port);
  }
  static std::string definition(CasWriter &w, StgValue *v, const OperationAttribute &a, bool member) {
    return w.getDefinition(v, a, member);
  }
};

} // namespace fsmd

namespace castest {

// A writer over its own streams, as the compiler makes one.
struct WriterRun {
  // The flags come in another order here than in the writer's constructor, so pass them by
  // position with care.
  explicit WriterRun(fsmd::Fsmd *f, bool top = false, bool monitor = false, bool debug = false, bool dataflow = false)
      : writer(f, header, tcl, counters, top, dataflow, debug, monitor, 1, counterNames) {}

  std::ostringstream header, tcl, counters;
  std::vector<std::string> counterNames;
  // Must stay the last member: the streams and counterNames are handed to its constructor, so they
  // have to be built before it and destroyed after it.
  fsmd::CasWriter writer;
};

// A final newline adds no empty line, and empty text gives no lines: "a\n\nb\n" yields "a", "" and
// "b".
inline std::vector<std::string> linesOf(const std::string &text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line))
    lines.push_back(line);
  return lines;
}

} // namespace castest
