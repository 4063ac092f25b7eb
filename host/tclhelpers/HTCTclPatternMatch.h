// Matching of names against one pattern with Tcl's own engines: glob
// patterns through Tcl_StringCaseMatch, regular expressions (advanced
// syntax, unanchored, as Tcl's regexp command reads them) through Tcl's
// regexp API. Names and patterns are in the system encoding.
#pragma once

#include <tcl.h>

#include <string>

class HTCTclPatternMatch {
public:
  // A glob matcher, used to ask how a text would be read (isRegexp).
  explicit HTCTclPatternMatch(const std::string &pattern);
  // A matcher of the given kind. A regular expression is compiled here; a
  // bad one throws HTCErrors::command_failed with Tcl's reason.
  HTCTclPatternMatch(const std::string &pattern, bool regexp, bool nocase, Tcl_Interp *interp);
  ~HTCTclPatternMatch();
  HTCTclPatternMatch(const HTCTclPatternMatch &) = delete;
  HTCTclPatternMatch &operator=(const HTCTclPatternMatch &) = delete;

  bool isRegexp() const { return mRegexp; }
  bool isNoCase() const { return mNoCase; }
  const std::string &getText() const { return mPattern; }

  // True when name (len bytes, or up to its NUL when len is -1) matches,
  // ignoring case only when the matcher was made with nocase.
  bool match(const char *name, int len) const;
  // The same, always ignoring case.
  bool matchNoCase(const char *name, int len) const;
  // The same for a whole string; read in place when it needs no conversion.
  bool match(const std::string &name) const { return matchWith(name, mNoCase); }
  bool matchNoCase(const std::string &name) const { return matchWith(name, true); }

  // A glob pattern that matches exactly text: its glob characters escaped.
  static std::string escapeGlob(const std::string &text);

private:
  bool matchWith(const char *name, int len, bool nocase) const;
  bool matchWith(const std::string &name, bool nocase) const;
  bool matchText(const char *text, bool nocase) const; // NUL-terminated UTF-8
  Tcl_RegExp regexpFor(bool nocase) const;

  std::string mPattern;
  std::string mUtfPattern; // mPattern in UTF-8, as Tcl's engines read it
  bool mRegexp = false;
  bool mNoCase = false;
  Tcl_Interp *mInterp = nullptr;
  bool mSystemUtf8 = true;
  // Compiled expressions live in the internal form of these objects, one
  // per case mode, made on first use.
  mutable Tcl_Obj *mRegexpObj[2] = {nullptr, nullptr};
  mutable Tcl_RegExp mCompiled[2] = {nullptr, nullptr};
};
