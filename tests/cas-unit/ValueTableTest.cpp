// The writer's per-value table finds every value, inside its id range or
// not, and keeps values that share an id apart.
#include "DesignFixture.h"

#include "fsmd/CasValueTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using castest::op;

TEST(ValueTableTest, FindsValuesInAndOutsideItsRange) {
  castest::DesignMaker m;
  std::vector<synth::OpSpec> ops;
  std::string previous = "p";
  for (int i = 0; i < 12; ++i) {
    const std::string name = "v" + std::to_string(i);
    ops.push_back(op(name, ssdm::opc::Add, m.i(32), {castest::ref(previous), castest::ref("p")}));
    previous = name;
  }
  ops.push_back(castest::ret(1));
  m.add(castest::function("f", 1, ops, {castest::port("p", m.i(32))}));
  auto design = m.build();
  const std::vector<fsmd::Operation *> &all = castest::fn(*design, "f")->getOperations();
  ASSERT_GE(all.size(), 12u);

  // A table covering the first few ids, capped below the whole range:
  // the rest go to its map, and every value keeps its own entry.
  for (const std::size_t cap : {std::size_t{1}, std::size_t{4}, std::size_t{1000}}) {
    fsmd::ValueTable<std::string> table;
    table.reset(all[2]->getId(), all[8]->getId(), cap);
    for (const fsmd::Operation *v : all)
      table[v] = v->getName();
    for (const fsmd::Operation *v : all)
      EXPECT_EQ(table[v], v->getName()) << "cap " << cap << ", value " << v->getId();
  }

  // Reset forgets every entry.
  fsmd::ValueTable<int> counts;
  counts.reset(all.front()->getId(), all.back()->getId(), 100);
  counts[all[3]] = 7;
  counts.reset(all.front()->getId(), all.back()->getId(), 100);
  EXPECT_EQ(counts[all[3]], 0);
}

} // namespace
