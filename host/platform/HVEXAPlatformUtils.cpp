/*
 * Builds the device list on first use and answers searches by walking it from front to back. The
 * three searches share that one list, so their results agree in order and point at the same
 * objects. Callers get plain pointers into it and must not delete them.
 */
#include "HVEXAPlatformUtils.h"

#include "HPLPlatform.h"
#include "HVEXAPlatform.h"

#include <memory>
#include <vector>

namespace {

class CatalogPlatform : public HPLPlatform, public HVEXAPlatform {
public:
  using HPLPlatform::HPLPlatform;
  // An entry is its own hardware platform, so this is a plain conversion to the other base.
  HPLPlatform *getHardwarePlatform() override { return this; }
};

// A small fixed catalogue of invented devices, in a fixed order.
const std::vector<std::unique_ptr<CatalogPlatform>> &catalog() {
  // A local static is set up once, at the first call, even when several threads arrive together.
  static const std::vector<std::unique_ptr<CatalogPlatform>> entries = [] {
    std::vector<std::unique_ptr<CatalogPlatform>> list;
    auto add = [&list](const char *v, const char *b, const char *n, const char *ver, const char *d) {
      list.push_back(std::make_unique<CatalogPlatform>(v, b, n, ver, d));
    };
    add("nimbra", "tk200", "quad_dma", "1.0", "Two-bank starter card");
    add("nimbra", "tk200", "quad_dma", "2.1", "Two-bank starter card, revised shell");
    add("nimbra", "tk410", "dual_ddr", "1.0", "Four-bank card with two DDR channels");
    add("ostrel", "vx9", "base", "3.0", "Single-slot card, base shell");
    add("ostrel", "vx9", "stream", "3.0", "Single-slot card, streaming shell");
    return list;
  }();
  return entries;
}

// The comparison is exact, including case.
bool partMatches(const std::string &wanted, const std::string &have) { return wanted.empty() || wanted == have; }

} // namespace

namespace HVEXAPlatformUtils {

void getPlatformsByVBNV(const std::string &vendor, const std::string &board, const std::string &name,
                        const std::string &version, HSTVector<HVEXAPlatform *> &platforms) {
  // "nimbra" and "tk200" with the other parts empty append versions 1.0 and 2.1; four empty parts
  // append the whole catalogue.
  for (const auto &p : catalog()) {
    if (partMatches(vendor, p->getVendor()) && partMatches(board, p->getBoard()) && partMatches(name, p->getName()) &&
        partMatches(version, p->getVersion()))
      platforms.push_back(p.get());
  }
}

HPLPlatform *getPlatformByVBNV(const std::string &vbnv) {
  for (const auto &p : catalog())
    if (p->getVBNV() == vbnv)
      return p.get();
  return nullptr;
}

HSTVector<HPLPlatform *> getAllPlatforms() {
  HSTVector<HPLPlatform *> all;
  for (const auto &p : catalog())
    all.push_back(p.get());
  return all;
}

} // namespace HVEXAPlatformUtils
