// An interpreter per test, and a small model type of the tests' own whose
// bridge lets a test say which solution is open.
#pragma once

#include "collection_conversions.h"
#include "native_conversions.h"

#include <gtest/gtest.h>
#include <tcl.h>

#include <string>

struct Widget {
  std::string name;
  const std::string &getName() const { return name; }
};

// The epoch the Widget bridge reports; a test bumps it to "replace the
// solution".
inline std::uint64_t &widgetEpoch() {
  static std::uint64_t epoch = 1;
  return epoch;
}

namespace brx {
namespace tcltasks {
namespace detail {
template <> struct model_bridge<Widget *> {
  static constexpr const char *noun = "widget";
  static std::string display_text(Widget *w) { return w->getName(); }
  static Widget *from_name(const std::string &) { throw HTCErrors::not_implemented(); }
  static std::uint64_t epoch() { return widgetEpoch(); }
  static bool in_open_solution(Widget *) { return true; }
  static std::shared_ptr<const void> hold() { return {}; }
};
} // namespace detail
} // namespace tcltasks
} // namespace brx

class TclFixture : public ::testing::Test {
protected:
  static void SetUpTestSuite() { Tcl_FindExecutable(nullptr); }
  void SetUp() override { interp = Tcl_CreateInterp(); }
  void TearDown() override {
    brx::tcltasks::native_cache_base::release_unused();
    Tcl_DeleteInterp(interp);
  }
  Tcl_Interp *interp = nullptr;
};
