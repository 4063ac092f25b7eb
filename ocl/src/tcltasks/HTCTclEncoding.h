// Strings cross the Tcl boundary in the system encoding: Tcl's UTF-8 is
// converted on the way in and out. The full length is kept, so a string
// with an embedded NUL arrives whole.
#pragma once

#include <tcl.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace brx {
namespace tcltasks {
namespace detail {

// Plain ASCII without NUL reads the same in UTF-8 and in every system
// encoding Tcl supports, so it needs no conversion.
inline bool is_plain_ascii(const char *text, std::size_t length) {
  // Eight bytes at a time: none may have its top bit set or be zero.
  constexpr std::uint64_t ones = 0x0101010101010101u, tops = 0x8080808080808080u;
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, text + i, sizeof w);
    if ((w & tops) || ((w - ones) & ~w & tops))
      return false;
  }
  for (; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0 || c > 0x7f)
      return false;
  }
  return true;
}

// The text of a Tcl object in the system encoding.
inline std::string tclobj_to_string(Tcl_Obj *obj) {
  if (!obj)
    return std::string();
  int length = 0;
  const char *utf = Tcl_GetStringFromObj(obj, &length);
  if (is_plain_ascii(utf, static_cast<std::size_t>(length)))
    return std::string(utf, static_cast<std::size_t>(length));
  Tcl_DString ds;
  Tcl_UtfToExternalDString(nullptr, utf, length, &ds);
  std::string text(Tcl_DStringValue(&ds), static_cast<std::size_t>(Tcl_DStringLength(&ds)));
  Tcl_DStringFree(&ds);
  return text;
}

// A new Tcl string object (reference count 0) of a text in the system
// encoding.
inline Tcl_Obj *string_to_tclobj(const std::string &text) {
  if (is_plain_ascii(text.data(), text.size()))
    return Tcl_NewStringObj(text.data(), static_cast<int>(text.size()));
  Tcl_DString ds;
  Tcl_ExternalToUtfDString(nullptr, text.data(), static_cast<int>(text.size()), &ds);
  Tcl_Obj *obj = Tcl_NewStringObj(Tcl_DStringValue(&ds), Tcl_DStringLength(&ds));
  Tcl_DStringFree(&ds);
  return obj;
}

} // namespace detail
} // namespace tcltasks
} // namespace brx
