/*
 * Stores the display limit and its check as parameters in HPAParamMgr, and the choice of origin
 * text as a plain flag in this process. Parameter access goes through params(), which defines both
 * parameters before the first read or write.
 */
#include "collection_settings.h"

#include "HPAParamMgr.h"

#include <climits>
#include <string>

namespace brx {
namespace tcltasks {
namespace detail {

namespace {

const char *const kLimit = "tcl.collectionResultDisplayLimit";
const char *const kCheck = "tcl.collectionResultDisplayLimitCheck";

HPAParamMgr &params() {
  HPAParamMgr &mgr = HPAParamMgr::instance();
  // The static initialiser runs once, so later calls do not define the parameters again.
  static const bool defined = [&mgr] {
    mgr.define(kLimit, HPAParamMgr::Type::Int, "500");
    mgr.define(kCheck, HPAParamMgr::Type::Bool, "true");
    return true;
  }();
  (void)defined;
  return mgr;
}

bool &contextStringRep() {
  static bool enabled = false;
  return enabled;
}

} // namespace

unsigned get_collection_result_display_limit() {
  int limit = params().intValue(kLimit);
  // A negative stored value reads as 0.
  return limit < 0 ? 0u : static_cast<unsigned>(limit);
}

bool collection_result_display_limit_check_enabled() { return params().boolValue(kCheck); }

bool get_use_collection_context_string_rep() { return contextStringRep(); }

void set_collection_result_display_limit(unsigned limit) {
  // The parameter is a signed Int, so 3000000000 is stored as 2147483647.
  const unsigned most = static_cast<unsigned>(INT_MAX);
  params().setValue(kLimit, std::to_string(limit > most ? most : limit));
}

void set_collection_result_display_limit_check(bool enabled) { params().setValue(kCheck, enabled ? "true" : "false"); }

void set_use_collection_context_string_rep(bool enabled) { contextStringRep() = enabled; }

} // namespace detail
} // namespace tcltasks
} // namespace brx
