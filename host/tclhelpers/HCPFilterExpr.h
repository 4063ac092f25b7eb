// The -filter expression language, parsed into a tree. Nothing in it is
// ever handed to Tcl for evaluation: every value is data.
//
//   expr       := and ( "||" and )*
//   and        := unary ( "&&" unary )*
//   unary      := "!" unary | "(" expr ")" | comparison
//   comparison := PROPERTY op value
//   op         := "==" | "!=" | "=~" | "!~"
//   value      := "..."  (\" and \\ stand for " and \; other backslashes stay)
//              |  {...}  (taken as written; braces nest)
//              |  a bare word, up to a blank, ")", "&&" or "||"
//
// PROPERTY is a letter or "_" followed by letters, digits, "_", "." or ":";
// property names are compared without regard to case.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct HCPFilterExpr {
  enum class Kind { Or, And, Not, Compare };
  enum class Op { Equal, NotEqual, Match, NoMatch };

  Kind kind = Kind::Compare;
  // Or and And hold all terms of one chain, so a long chain stays one level
  // deep; Not holds one.
  std::vector<std::unique_ptr<HCPFilterExpr>> operands;
  std::string property; // Compare: upper case
  Op op = Op::Equal;
  std::string value; // Compare

  // Parses text; HTCErrors::command_failed names what is wrong and where.
  static std::unique_ptr<HCPFilterExpr> parse(const std::string &text);
};
