// Kind tags of Tcl-side value types: a single value or a collection. The
// default tag stands in where a source file does not bring tags of its own.
#pragma once

namespace brx {
namespace tcltasks {
namespace tcltypes {

struct tclobj {};
struct tclcoll {};
struct default_tag {};

} // namespace tcltypes
} // namespace tcltasks
} // namespace brx
