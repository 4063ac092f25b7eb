#include "HTCTclPatternMatch.h"

#include "HTCErrors.h"

#include <cstring>

namespace {

// True when the system encoding is UTF-8, so texts need no conversion.
bool systemIsUtf8() {
  const char *name = Tcl_GetEncodingName(nullptr);
  return name && (std::strcmp(name, "utf-8") == 0 || std::strcmp(name, "identity") == 0);
}

// Text in UTF-8 from the system encoding; len -1 reads up to the NUL.
std::string toUtf8(const char *text, int len, bool systemUtf8) {
  if (len < 0)
    len = static_cast<int>(std::strlen(text));
  // Tcl's conversion writes an embedded NUL in its two-byte form, so the
  // engines, which stop at a NUL byte, still see the whole text.
  if (systemUtf8 && !std::memchr(text, '\0', static_cast<std::size_t>(len)))
    return std::string(text, static_cast<std::size_t>(len));
  Tcl_DString ds;
  Tcl_ExternalToUtfDString(nullptr, text, len, &ds);
  std::string out(Tcl_DStringValue(&ds), static_cast<std::size_t>(Tcl_DStringLength(&ds)));
  Tcl_DStringFree(&ds);
  return out;
}

} // namespace

HTCTclPatternMatch::HTCTclPatternMatch(const std::string &pattern)
    : HTCTclPatternMatch(pattern, false, false, nullptr) {}

HTCTclPatternMatch::HTCTclPatternMatch(const std::string &pattern, bool regexp, bool nocase, Tcl_Interp *interp)
    : mPattern(pattern), mRegexp(regexp), mNoCase(nocase), mInterp(interp), mSystemUtf8(systemIsUtf8()) {
  mUtfPattern = toUtf8(pattern.data(), static_cast<int>(pattern.size()), mSystemUtf8);
  if (mRegexp)
    regexpFor(mNoCase); // a bad expression fails here, before any name is read
}

HTCTclPatternMatch::~HTCTclPatternMatch() {
  for (Tcl_Obj *obj : mRegexpObj)
    if (obj)
      Tcl_DecrRefCount(obj);
}

Tcl_RegExp HTCTclPatternMatch::regexpFor(bool nocase) const {
  const int slot = nocase ? 1 : 0;
  if (mCompiled[slot])
    return mCompiled[slot];
  Tcl_Obj *obj = Tcl_NewStringObj(mUtfPattern.data(), static_cast<int>(mUtfPattern.size()));
  Tcl_IncrRefCount(obj);
  Tcl_RegExp re = Tcl_GetRegExpFromObj(mInterp, obj, TCL_REG_ADVANCED | (nocase ? TCL_REG_NOCASE : 0));
  if (!re) {
    std::string reason = mInterp ? Tcl_GetStringResult(mInterp) : std::string("invalid regular expression");
    if (mInterp)
      Tcl_ResetResult(mInterp);
    Tcl_DecrRefCount(obj);
    throw HTCErrors::command_failed("Invalid regular expression '" + mPattern + "': " + reason);
  }
  mRegexpObj[slot] = obj;
  mCompiled[slot] = re;
  return re;
}

bool HTCTclPatternMatch::match(const char *name, int len) const { return matchWith(name, len, mNoCase); }

bool HTCTclPatternMatch::matchNoCase(const char *name, int len) const { return matchWith(name, len, true); }

bool HTCTclPatternMatch::matchWith(const char *name, int len, bool nocase) const {
  if (!name)
    return false;
  // Both engines read NUL-terminated UTF-8; a name in UTF-8 and without a
  // length is read in place.
  std::string copy;
  const char *text = name;
  if (len >= 0 || !mSystemUtf8) {
    copy = toUtf8(name, len, mSystemUtf8);
    text = copy.c_str();
  }
  return matchText(text, nocase);
}

bool HTCTclPatternMatch::matchWith(const std::string &name, bool nocase) const {
  // A string is NUL-terminated: without an embedded NUL, in UTF-8 it is
  // read in place, as a copy would hold the same bytes.
  if (mSystemUtf8 && !std::memchr(name.data(), '\0', name.size()))
    return matchText(name.c_str(), nocase);
  return matchWith(name.c_str(), static_cast<int>(name.size()), nocase);
}

bool HTCTclPatternMatch::matchText(const char *text, bool nocase) const {
  if (!mRegexp)
    return Tcl_StringCaseMatch(text, mUtfPattern.c_str(), nocase ? TCL_MATCH_NOCASE : 0) != 0;
  const int found = Tcl_RegExpExec(mInterp, regexpFor(nocase), text, text);
  if (found < 0) {
    std::string reason = mInterp ? Tcl_GetStringResult(mInterp) : std::string("matching failed");
    if (mInterp)
      Tcl_ResetResult(mInterp);
    throw HTCErrors::command_failed("Regular expression '" + mPattern + "' failed: " + reason);
  }
  return found == 1;
}

std::string HTCTclPatternMatch::escapeGlob(const std::string &text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\')
      out += '\\';
    out += c;
  }
  return out;
}
