// A port on a bus interface cannot be modelled: the writer says so with an
// exception that names the port, and the caller's process goes on.
#include "fsmd/CasWriter.h"
#include "fsmd/Fsmd.h"
#include "synth/Design.h"
#include "synth/DesignLoader.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(BusPort, WriterThrowsAndTheOtherStreamsStayEmpty) {
  auto design = synth::parseDesign(R"({
      "format": "kelq-design", "version": 1, "name": "b",
      "functions": [{
        "name": "onbus", "states": 1,
        "ports": [{"name": "w", "type": "i8"}, {"name": "m", "type": "i32", "interface": "bus"}],
        "blocks": [{"name": "entry", "ops": [{"op": "ret"}]}]
      }]
    })");
  std::ostringstream header, tcl, counters;
  std::vector<std::string> counterNames;
  fsmd::CasWriter writer(design->getTop(), header, tcl, counters, false, false, false, true, 1, counterNames);
  try {
    writer.write();
    FAIL() << "a bus port was written";
  } catch (const fsmd::UnsupportedInterfaceError &e) {
    EXPECT_STREQ(e.what(), "IfTypeBus has not been supported");
    EXPECT_EQ(e.port(), "m");
    EXPECT_EQ(e.interfaceKind(), 4);
  }
  EXPECT_TRUE(tcl.str().empty());
  EXPECT_TRUE(counters.str().empty());
  EXPECT_TRUE(counterNames.empty());
}

} // namespace
