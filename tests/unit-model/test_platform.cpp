/*
 * Checks the platform catalog from two sides: a search by the four colon-separated parts of a
 * platform name, where an empty part leaves that part open, and a lookup by one whole name. The
 * helper turns the platforms found into their names, so the tests can compare whole lists, order
 * included.
 */
#include "HPLPlatform.h"
#include "HVEXAPlatform.h"
#include "HVEXAPlatformUtils.h"

#include <gtest/gtest.h>

#include <set>

namespace {

std::vector<std::string> search(const std::string &v, const std::string &b, const std::string &n,
                                const std::string &ver) {
  HSTVector<HVEXAPlatform *> found;
  HVEXAPlatformUtils::getPlatformsByVBNV(v, b, n, ver, found);
  std::vector<std::string> vbnvs;
  for (HVEXAPlatform *p : found) {
    // getHardwarePlatform() has to give this very object, seen as an HPLPlatform.
    EXPECT_EQ(p->getHardwarePlatform(), dynamic_cast<HPLPlatform *>(p));
    vbnvs.push_back(dynamic_cast<HPLPlatform *>(p)->getVBNV());
  }
  return vbnvs;
}

TEST(PlatformCatalog, EmptyPartsMatchAnything) {
  const auto all = search("", "", "", "");
  ASSERT_EQ(all.size(), HVEXAPlatformUtils::getAllPlatforms().size());
  EXPECT_GE(all.size(), 3u);
  // A set drops repeats, so equal sizes show that no name is listed twice.
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size());
  for (const std::string &vbnv : all)
    EXPECT_EQ(std::count(vbnv.begin(), vbnv.end(), ':'), 3) << vbnv;

  EXPECT_EQ(search("nimbra", "tk200", "", ""),
            (std::vector<std::string>{"nimbra:tk200:quad_dma:1.0", "nimbra:tk200:quad_dma:2.1"}));
  EXPECT_EQ(search("", "", "", "3.0"), (std::vector<std::string>{"ostrel:vx9:base:3.0", "ostrel:vx9:stream:3.0"}));
  EXPECT_TRUE(search("Nimbra", "", "", "").empty()); // exact comparison
  EXPECT_TRUE(search("nimbra", "vx9", "", "").empty());
}

TEST(PlatformCatalog, LookupByVbnv) {
  HPLPlatform *p = HVEXAPlatformUtils::getPlatformByVBNV("nimbra:tk410:dual_ddr:1.0");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getVendor(), "nimbra");
  EXPECT_EQ(p->getVersion(), "1.0");
  EXPECT_EQ(HVEXAPlatformUtils::getPlatformByVBNV("nimbra:tk410:dual_ddr:1.0"), p);
  // Unlike the search, the lookup takes no partial name: three of the four parts find nothing.
  EXPECT_EQ(HVEXAPlatformUtils::getPlatformByVBNV("nimbra:tk410:dual_ddr"), nullptr);
  EXPECT_EQ(HVEXAPlatformUtils::getPlatformByVBNV(""), nullptr);
}

} // namespace
