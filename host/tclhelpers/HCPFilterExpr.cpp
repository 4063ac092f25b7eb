/*
 * Turns filter text into a tree by recursive descent: parseAll starts at parseOr, which works down
 * through parseAnd and parseUnary to parseComparison and parseValue. They share one cursor, mPos,
 * which moves forward as text is consumed. A syntax error throws through fail, so the caller gets
 * either a whole tree or an exception, and nodes built so far are freed by their unique_ptrs.
 */
#include "HCPFilterExpr.h"

#include "HTCErrors.h"

#include <cctype>

namespace {

class Parser {
public:
  explicit Parser(const std::string &text) : mText(text) {}

  std::unique_ptr<HCPFilterExpr> parseAll() {
    std::unique_ptr<HCPFilterExpr> expr = parseOr();
    skipBlanks();
    // Text left after a full expression is an error: "A==1 B==2" stops at B and reports character
    // 6.
    if (mPos < mText.size())
      fail(mText[mPos] == ')' ? "unbalanced ')'" : "expected '&&' or '||'");
    return expr;
  }

private:
  using Node = std::unique_ptr<HCPFilterExpr>;

  // One node for a whole chain of terms joined by op; a single term is
  // returned as it is.
  template <class Term> Node chain(HCPFilterExpr::Kind kind, const char *op, Term term) {
    Node first = (this->*term)();
    if (!take(op))
      return first;
    Node node(new HCPFilterExpr);
    node->kind = kind;
    node->operands.push_back(std::move(first));
    do
      node->operands.push_back((this->*term)());
    while (take(op));
    return node;
  }

  // Precedence comes from the descent: each term of an Or is a whole And chain, so "A==1 || B==2
  // && C==3" becomes Or(A, And(B, C)).
  Node parseOr() { return chain(HCPFilterExpr::Kind::Or, "||", &Parser::parseAnd); }
  Node parseAnd() { return chain(HCPFilterExpr::Kind::And, "&&", &Parser::parseUnary); }

  // mDepth counts the parseUnary calls now open, one for each "!" or "(" and one for the
  // comparison itself. 199 parentheses around a comparison pass; 200 are refused.
  Node parseUnary() {
    // Deep nesting is refused rather than followed down the stack.
    if (++mDepth > 200)
      fail("expression nested too deeply");
    Node node;
    skipBlanks();
    // A leading "!=" or "!~" is not read as a negation; it falls to parseComparison, which reports
    // the missing property name.
    if (peek("!") && !peek("!=") && !peek("!~")) {
      ++mPos;
      node.reset(new HCPFilterExpr);
      node->kind = HCPFilterExpr::Kind::Not;
      node->operands.push_back(parseUnary());
    } else if (take("(")) {
      node = parseOr();
      if (!take(")"))
        fail("expected ')'");
    } else {
      node = parseComparison();
    }
    --mDepth;
    return node;
  }

  Node parseComparison() {
    skipBlanks();
    const std::size_t start = mPos;
    if (mPos < mText.size() && (std::isalpha(uc(mText[mPos])) || mText[mPos] == '_')) {
      while (mPos < mText.size() &&
             (std::isalnum(uc(mText[mPos])) || mText[mPos] == '_' || mText[mPos] == '.' || mText[mPos] == ':'))
        ++mPos;
    }
    if (mPos == start)
      fail("expected a property name");
    Node node(new HCPFilterExpr);
    node->kind = HCPFilterExpr::Kind::Compare;
    // Upper case here lets readers compare property names exactly.
    for (std::size_t i = start; i < mPos; ++i)
      node->property += static_cast<char>(std::toupper(uc(mText[i])));
    skipBlanks();
    if (take("=="))
      node->op = HCPFilterExpr::Op::Equal;
    else if (take("!="))
      node->op = HCPFilterExpr::Op::NotEqual;
    else if (take("=~"))
      node->op = HCPFilterExpr::Op::Match;
    else if (take("!~"))
      node->op = HCPFilterExpr::Op::NoMatch;
    else
      fail("expected '==', '!=', '=~' or '!~' after '" + node->property + "'");
    node->value = parseValue();
    return node;
  }

  std::string parseValue() {
    skipBlanks();
    if (mPos >= mText.size())
      fail("expected a value");
    if (mText[mPos] == '"')
      return parseQuoted();
    if (mText[mPos] == '{')
      return parseBraced();
    const std::size_t start = mPos;
    // A single "&" or "|" does not end a bare word, so "a&b" is one value. An empty word is
    // refused below; an empty value has to be written "" or {}.
    while (mPos < mText.size() && !std::isspace(uc(mText[mPos])) && mText[mPos] != ')' && !peek("&&") && !peek("||"))
      ++mPos;
    if (mPos == start)
      fail("expected a value");
    return mText.substr(start, mPos - start);
  }

  std::string parseQuoted() {
    const std::size_t open = mPos++;
    std::string value;
    while (mPos < mText.size()) {
      const char c = mText[mPos++];
      if (c == '"')
        return value;
      // The escaped character is consumed together with its backslash, so \" does not end the
      // value. In "a\*b" the backslash stays for the pattern engine.
      if (c == '\\' && mPos < mText.size() && (mText[mPos] == '"' || mText[mPos] == '\\')) {
        value += mText[mPos++];
        continue;
      }
      value += c;
    }
    // Points the error at the opening quote instead of the end of the text.
    mPos = open;
    fail("unterminated '\"'");
  }

  std::string parseBraced() {
    const std::size_t open = mPos++;
    // The opening brace counts as 1, so {a{b}c} goes 1, 2, 1, 0 and gives a{b}c. A backslash does
    // not hide a brace from the count.
    int depth = 1;
    const std::size_t start = mPos;
    while (mPos < mText.size()) {
      const char c = mText[mPos++];
      if (c == '{')
        ++depth;
      else if (c == '}' && --depth == 0)
        return mText.substr(start, mPos - 1 - start);
    }
    mPos = open;
    fail("unterminated '{'");
  }

  // The cctype functions are undefined for negative values, which a plain char can hold for
  // non-ASCII bytes.
  static unsigned char uc(char c) { return static_cast<unsigned char>(c); }

  void skipBlanks() {
    while (mPos < mText.size() && std::isspace(uc(mText[mPos])))
      ++mPos;
  }
  // compare shortens the range at the end of the text, so a cut-off operator is just unequal; mPos
  // must not pass mText.size().
  bool peek(const char *word) const { return mText.compare(mPos, std::char_traits<char>::length(word), word) == 0; }
  // Blanks stay skipped even when word is not found.
  bool take(const char *word) {
    skipBlanks();
    if (!peek(word))
      return false;
    mPos += std::char_traits<char>::length(word);
    return true;
  }

  [[noreturn]] void fail(const std::string &what) const {
    throw HTCErrors::command_failed("Invalid filter expression '" + mText + "': " + what + " at character " +
                                    std::to_string(mPos + 1));
  }

  // Only a reference: the text must outlive the parser.
  const std::string &mText;
  std::size_t mPos = 0;
  int mDepth = 0;
};

} // namespace

std::unique_ptr<HCPFilterExpr> HCPFilterExpr::parse(const std::string &text) { return Parser(text).parseAll(); }
