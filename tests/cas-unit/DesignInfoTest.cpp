// Rules of the per-value attribute tables: max merge, first entry wins,
// first global wins, clearing.
#include "DesignFixture.h"

#include "fsmd/DesignInfo.h"

#include <llvm/Support/raw_ostream.h>

#include <gtest/gtest.h>

namespace {

using castest::op;
using castest::ref;
using fsmd::DesignInfo;
using fsmd::OperationAttribute;

// Checks the static DesignInfo tables that give a value its depth and pipeline iteration, kept
// apart for local values and for design globals. Add calls keep the first entry, while update
// calls merge field by field. The tables are shared by the whole process, so the fixture empties
// both before it builds a design and again while that design still exists. The tests fill them
// through the operations of f1 or through the two ports for g, then compare reads, entry counts,
// walking order or dumped text.
void expectAttr(fsmd::StgValue *v, int depth, int pipeIteration) {
  const OperationAttribute a = DesignInfo::getAttribute(v);
  EXPECT_EQ(a.depth, depth) << "value " << v->getId();
  EXPECT_EQ(a.pipeIteration, pipeIteration) << "value " << v->getId();
}

std::size_t localCount() { return std::distance(DesignInfo::local_begin(), DesignInfo::local_end()); }
std::size_t globalCount() { return std::distance(DesignInfo::global_begin(), DesignInfo::global_end()); }

// Two functions that both read the design global g, and three local values.
class DesignInfoTest : public ::testing::Test {
protected:
  void SetUp() override {
    DesignInfo::clear_local();
    DesignInfo::clear_global();
    castest::DesignMaker m;
    synth::GlobalSpec g;
    g.name = "g";
    g.type = m.i(32);
    m.global(g);
    for (const char *name : {"f1", "f2"}) {
      // Each function gets its own port object for g, so f1 and f2 offer two different keys that
      // stand for one design global.
      synth::PortSpec gp = castest::port("g", m.i(32));
      gp.global = true;
      m.add(castest::function(name, 1,
                              {op("a", ssdm::opc::Add, m.i(32), {ref("g"), ref("g")}),
                               op("b", ssdm::opc::Add, m.i(32), {ref("a"), ref("g")}),
                               op("c", ssdm::opc::Add, m.i(32), {ref("b"), ref("a")}), castest::ret(1)},
                              {gp}));
    }
    design = m.build();
    f1 = castest::fn(*design, "f1");
    f2 = castest::fn(*design, "f2");
    a = castest::finalOf(f1, "a");
    b = castest::finalOf(f1, "b");
    c = castest::finalOf(f1, "c");
  }
  // The table keys are pointers to values of the design. TearDown runs before the fixture's
  // members are destroyed, so the keys are dropped while they still point to live values.
  void TearDown() override {
    DesignInfo::clear_local();
    DesignInfo::clear_global();
  }

  std::unique_ptr<synth::Design> design;
  fsmd::Fsmd *f1 = nullptr;
  fsmd::Fsmd *f2 = nullptr;
  fsmd::Operation *a = nullptr;
  fsmd::Operation *b = nullptr;
  fsmd::Operation *c = nullptr;
};

TEST_F(DesignInfoTest, UnknownValueReadsAsUnknownAndStaysOut) {
  expectAttr(a, -1, -1);
  // Reading must not insert a default entry, or a mere query would change later counts and walks.
  EXPECT_EQ(localCount(), 0u);
}

TEST_F(DesignInfoTest, UpdatesKeepTheLargerOfEachField) {
  DesignInfo::updateAttribute(a, {2, 4});
  // The fields merge independently: {2, 4} and {3, 0} give {3, 4}, a pair that was never passed
  // in.
  DesignInfo::updateAttribute(a, {3, 0});
  expectAttr(a, 3, 4);

  // A one-field update creates the entry if needed and leaves the other field at -1.
  DesignInfo::updatePipeIteration(b, 2);
  expectAttr(b, -1, 2);
  DesignInfo::updateDepth(b, 5);
  DesignInfo::updateDepth(b, 1);
  expectAttr(b, 5, 2);

  // Values below -1 never lower an entry below unknown.
  DesignInfo::updateAttribute(c, {-7, -3});
  expectAttr(c, -1, -1);
  // The entry for c counts although both its fields still read -1.
  EXPECT_EQ(localCount(), 3u);
}

TEST_F(DesignInfoTest, OnlyTheFirstAddCounts) {
  // Presence decides, not content: an entry of {-1, -1} reads as unknown but still blocks the
  // later {5, 5}.
  DesignInfo::addAttribute(a, {-1, -1});
  DesignInfo::addAttribute(a, {5, 5});
  expectAttr(a, -1, -1);

  DesignInfo::addAttribute(b, {2, 0});
  DesignInfo::addAttribute(b, {1, 9});
  expectAttr(b, 2, 0);
}

TEST_F(DesignInfoTest, TablesWalkInIdOrder) {
  // Insertion order is c, a, b, so a walk in insertion order would fail below.
  DesignInfo::addAttribute(c, {});
  DesignInfo::addAttribute(a, {});
  DesignInfo::addAttribute(b, {});
  std::vector<fsmd::StgValue *> order;
  for (auto it = DesignInfo::local_begin(); it != DesignInfo::local_end(); ++it)
    order.push_back(it->first);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_LT(order[0]->getId(), order[1]->getId());
  EXPECT_LT(order[1]->getId(), order[2]->getId());
  EXPECT_EQ(order[0], a);
}

TEST_F(DesignInfoTest, FirstFunctionUsingAGlobalWins) {
  fsmd::StgPort *g1 = castest::portOf(f1, "g");
  fsmd::StgPort *g2 = castest::portOf(f2, "g");
  ASSERT_TRUE(fsmd::isGlobal(g1));
  ASSERT_TRUE(fsmd::isGlobal(g2));

  DesignInfo::addAttribute(g1, {1, 0});
  // g is already taken by g1, so this entry is dropped: the count stays 1 and g2 reads as unknown.
  DesignInfo::addAttribute(g2, {4, 4});
  EXPECT_EQ(globalCount(), 1u);
  EXPECT_EQ(localCount(), 0u);
  EXPECT_EQ(DesignInfo::global_begin()->first, g1);
  expectAttr(g1, 1, 0);
  expectAttr(g2, -1, -1);
}

TEST_F(DesignInfoTest, ClearingTheGlobalsLetsTheNextDesignEnterThem) {
  fsmd::StgPort *g1 = castest::portOf(f1, "g");
  fsmd::StgPort *g2 = castest::portOf(f2, "g");
  DesignInfo::addAttribute(g1, {});
  DesignInfo::addAttribute(a, {});

  DesignInfo::clear_local();
  EXPECT_EQ(localCount(), 0u);
  EXPECT_EQ(globalCount(), 1u);

  // Clearing must also forget that g was taken, otherwise the add for g2 would be dropped.
  DesignInfo::clear_global();
  EXPECT_EQ(globalCount(), 0u);
  DesignInfo::addAttribute(g2, {2, 1});
  EXPECT_EQ(globalCount(), 1u);
  expectAttr(g2, 2, 1);
}

TEST_F(DesignInfoTest, OutputOnlyCombinationalFunctions) {
  EXPECT_FALSE(DesignInfo::isOutputOnlyCombFsmd(f1));
  // The mark belongs to one Fsmd, not to its shape: f2 has the same body and ports and stays
  // unmarked.
  DesignInfo::addOutputOnlyCombFsmd(f1);
  EXPECT_TRUE(DesignInfo::isOutputOnlyCombFsmd(f1));
  EXPECT_FALSE(DesignInfo::isOutputOnlyCombFsmd(f2));
}

TEST_F(DesignInfoTest, DumpListsGlobalsThenLocals) {
  fsmd::StgPort *g1 = castest::portOf(f1, "g");
  DesignInfo::addAttribute(g1, {1, 0});
  DesignInfo::addAttribute(a, {3, 2});

  std::string text;
  llvm::raw_string_ostream os(text);
  DesignInfo::dump(os);
  os.flush();

  std::string gLine, aLine;
  {
    // The expected lines contain addresses that differ between runs, so they are built from the
    // live values. The inner scope destroys both streams, which flushes them into the strings
    // before the comparison.
    llvm::raw_string_ostream gs(gLine), as(aLine);
    g1->print(gs);
    gs << " @" << static_cast<const void *>(g1) << " depth: 1 pipeIteration: 0\n";
    a->print(as);
    as << " @" << static_cast<const void *>(a) << " depth: 3 pipeIteration: 2\n";
  }
  EXPECT_EQ(text, "// global varialbes\n" + gLine + "// local varialbes\n" + aLine);
}

// Values that happen to carry the same id still get entries of their own.
struct SameIdValue : fsmd::StgValue {
  SameIdValue() : fsmd::StgValue(KindOperation, 42, nullptr, nullptr) {}
};

TEST_F(DesignInfoTest, EqualIdsDoNotShareAnEntry) {
  SameIdValue x, y;
  DesignInfo::updateAttribute(&x, {1, 1});
  DesignInfo::updateAttribute(&y, {2, 2});
  EXPECT_EQ(localCount(), 2u);
  expectAttr(&x, 1, 1);
  expectAttr(&y, 2, 2);
  // x and y die at the end of this body, before TearDown runs, so their entries must go now.
  DesignInfo::clear_local();
}

} // namespace
