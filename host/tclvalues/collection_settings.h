// How collections show themselves: the display limit of their string form
// (parameter "tcl.collectionResultDisplayLimit"), whether the limit applies
// ("tcl.collectionResultDisplayLimitCheck"), and whether a collection shows
// the Tcl values it came from instead of its elements.
#pragma once

namespace brx {
namespace tcltasks {
namespace detail {

unsigned get_collection_result_display_limit();
bool collection_result_display_limit_check_enabled();
bool get_use_collection_context_string_rep();

void set_collection_result_display_limit(unsigned limit);
void set_collection_result_display_limit_check(bool enabled);
void set_use_collection_context_string_rep(bool enabled);

} // namespace detail
} // namespace tcltasks
} // namespace brx
