// getDefinition gives the very declaration that dumpVariables writes for
// each table entry: phis with their copies, pointers, arrays, globals.
#include "CasWriterInspector.h"

#include "fsmd/DataModel.h"
#include "fsmd/DesignInfo.h"
#include "synth/Design.h"
#include "synth/DesignLoader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fsmd::CasWriterInspector;
using fsmd::DesignInfo;

class DefinitionTest : public ::testing::TestWithParam<const char *> {};

TEST_P(DefinitionTest, MatchesTheDeclaredLines) {
  DesignInfo::clear_global();
  auto design = synth::loadDesignFile(std::string(KELQ_TEST_DESIGNS) + "/" + GetParam());
  castest::WriterRun run(design->getTop(), /*top=*/true);
  run.writer.write();
  const std::string header = run.header.str();
  std::size_t checked = 0;
  for (bool local : {false, true}) {
    auto begin = local ? DesignInfo::local_begin() : DesignInfo::global_begin();
    auto end = local ? DesignInfo::local_end() : DesignInfo::global_end();
    for (auto it = begin; it != end; ++it) {
      // Inside the class one level deep, at namespace level in column 0.
      const std::string line =
          (local ? "    " : "") + CasWriterInspector::definition(run.writer, it->first, it->second, local);
      EXPECT_NE(header.find("\n" + line), std::string::npos) << line;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0u);
  DesignInfo::clear_local();
  DesignInfo::clear_global();
}

INSTANTIATE_TEST_SUITE_P(Designs, DefinitionTest,
                         ::testing::Values("cas-single/designs/sumloop.json", "cas-single/designs/spill.json",
                                           "cas-faults/designs/globals.json", "cas-pipe/designs/twoloops.json"));

} // namespace
