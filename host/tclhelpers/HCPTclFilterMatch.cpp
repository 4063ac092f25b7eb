/*
 * Tests objects against a filter whose tree is parsed and whose patterns are compiled once, in the
 * constructor; match then walks that tree for each object. Matchers are found by node address, so
 * the tree must stay unchanged while they are in use.
 */
#include "HCPTclFilterMatch.h"

#include "HCPFilterProperties.h"

HCPTclFilterMatch::HCPTclFilterMatch(const std::string &expression, Tcl_Interp *interp, bool regexp, bool nocase)
    : mExpr(HCPFilterExpr::parse(expression)), mInterp(interp), mRegexp(regexp), mNoCase(nocase) {
  prepare(*mExpr);
}

HCPTclFilterMatch::~HCPTclFilterMatch() = default;

// Each pattern is compiled once, not once per object.
void HCPTclFilterMatch::prepare(const HCPFilterExpr &node) {
  for (const auto &operand : node.operands)
    prepare(*operand);
  // Must cover the same operators that eval looks up with at(), which throws for a node without a
  // matcher.
  if (node.kind == HCPFilterExpr::Kind::Compare &&
      (node.op == HCPFilterExpr::Op::Match || node.op == HCPFilterExpr::Op::NoMatch))
    mMatchers[&node].reset(new HTCTclPatternMatch(node.value, mRegexp, mNoCase, mInterp));
}

bool HCPTclFilterMatch::match(const brx::tcltasks::tclany &object) const { return eval(*mExpr, object); }

bool HCPTclFilterMatch::eval(const HCPFilterExpr &node, const brx::tcltasks::tclany &object) const {
  switch (node.kind) {
  case HCPFilterExpr::Kind::Or:
    // Stops at the first true term, so later properties are not read: "A==1 || B==2" passes an
    // object with A equal to 1 even if it has no B.
    for (const auto &operand : node.operands)
      if (eval(*operand, object))
        return true;
    return false;
  case HCPFilterExpr::Kind::And:
    for (const auto &operand : node.operands)
      if (!eval(*operand, object))
        return false;
    return true;
  case HCPFilterExpr::Kind::Not:
    return !eval(*node.operands.front(), object);
  case HCPFilterExpr::Kind::Compare:
    break;
  }
  // A missing property throws here, so it does not count as different under != or !~.
  const std::string value = HCPFilterProperties::read(object, node.property);
  switch (node.op) {
  case HCPFilterExpr::Op::Equal:
    return value == node.value;
  case HCPFilterExpr::Op::NotEqual:
    return value != node.value;
  case HCPFilterExpr::Op::Match:
    return mMatchers.at(&node)->match(value);
  case HCPFilterExpr::Op::NoMatch:
    return !mMatchers.at(&node)->match(value);
  }
  return false;
}
