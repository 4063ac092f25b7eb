// The -filter option of the listing commands: an expression over object
// properties (HCPFilterExpr.h gives the language), tested against one
// object at a time. =~ and !~ match with glob patterns, or with regular
// expressions when made with regexp; nocase makes them ignore case. ==
// and != compare exactly.
#pragma once

#include "HCPFilterExpr.h"
#include "HTCTclPatternMatch.h"
#include "tclany.h"

#include <tcl.h>

#include <map>
#include <memory>
#include <string>

class HCPTclFilterMatch {
public:
  // Parses the expression and prepares its patterns; a bad expression or
  // pattern throws HTCErrors::command_failed.
  HCPTclFilterMatch(const std::string &expression, Tcl_Interp *interp, bool regexp, bool nocase);
  ~HCPTclFilterMatch();
  HCPTclFilterMatch(const HCPTclFilterMatch &) = delete;
  HCPTclFilterMatch &operator=(const HCPTclFilterMatch &) = delete;

  // True when the held object passes the expression.
  bool match(const brx::tcltasks::tclany &object) const;

private:
  void prepare(const HCPFilterExpr &node);
  bool eval(const HCPFilterExpr &node, const brx::tcltasks::tclany &object) const;

  std::unique_ptr<HCPFilterExpr> mExpr;
  Tcl_Interp *mInterp;
  bool mRegexp;
  bool mNoCase;
  std::map<const HCPFilterExpr *, std::unique_ptr<HTCTclPatternMatch>> mMatchers;
};
