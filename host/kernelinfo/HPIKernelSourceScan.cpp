/*
 * Looks for a function definition by matching text. findFunction blanks whatever could mislead it,
 * then tries each whole-word occurrence of the name until one has a parenthesised list and an
 * opening brace after it and some head text before it. readParams then cuts that list at its outer
 * commas, and readParam splits each piece into a name and a type. Nothing is kept between calls,
 * and macros are not expanded because directives are blanked along with the comments.
 */
#include "HPIKernelSourceScan.h"

#include <cctype>

namespace HPIKernelSourceScan {

namespace {

// The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be.
bool isIdent(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The text with comments, string and character literals and preprocessor
// lines turned into blanks, so offsets stay the same.
std::string blankNoise(const std::string &in) {
  std::string out = in;
  std::size_t i = 0;
  bool lineStart = true;
  while (i < out.size()) {
    const char c = out[i];
    // lineStart holds only while nothing but white space has been seen since the last newline, so
    // a # in the middle of a line does not start a directive.
    if (lineStart && c == '#') {
      // The closing newline is left for the main loop, which needs it to set lineStart again.
      while (i < out.size() && out[i] != '\n') {
        // A backslash at the end continues the directive.
        if (out[i] == '\\' && i + 1 < out.size() && out[i + 1] == '\n')
          out[i++] = ' ';
        out[i++] = ' ';
      }
      continue;
    }
    if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
      while (i < out.size() && out[i] != '\n')
        out[i++] = ' ';
      continue;
    }
    if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
      out[i++] = ' ';
      out[i++] = ' ';
      // Newlines inside the comment are kept; an unclosed comment blanks the text to its end.
      while (i < out.size() && !(out[i] == '*' && i + 1 < out.size() && out[i + 1] == '/')) {
        if (out[i] != '\n')
          out[i] = ' ';
        ++i;
      }
      for (int k = 0; k < 2 && i < out.size(); ++k)
        out[i++] = ' ';
      continue;
    }
    if (c == '"' || c == '\'') {
      out[i++] = ' ';
      // An unclosed literal ends at its newline, so a stray quote costs the rest of one line and
      // not the rest of the source.
      while (i < out.size() && out[i] != c && out[i] != '\n') {
        // Blanks the backslash here and the escaped character below, so an escaped quote does not
        // end the literal.
        if (out[i] == '\\' && i + 1 < out.size())
          out[i++] = ' ';
        out[i++] = ' ';
      }
      if (i < out.size())
        out[i++] = ' ';
      continue;
    }
    if (c == '\n')
      lineStart = true;
    else if (!std::isspace(static_cast<unsigned char>(c)))
      lineStart = false;
    ++i;
  }
  return out;
}

std::string squeeze(const std::string &text) {
  std::string out;
  for (const char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!out.empty() && out.back() != ' ')
        out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ')
    out.pop_back();
  return out;
}

// Counts whole words only: "kernel" is not found in "__kernel", which is why findFunction asks for
// both.
bool hasWord(const std::string &text, const std::string &word) {
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const bool before = at == 0 || !isIdent(text[at - 1]);
    const bool after = at + word.size() >= text.size() || !isIdent(text[at + word.size()]);
    if (before && after)
      return true;
  }
  return false;
}

Param readParam(const std::string &raw) {
  std::string text = squeeze(raw);
  std::string suffix;
  // Array bounds belong to the type: "int a[4]" is a of type "int [4]".
  while (!text.empty() && text.back() == ']') {
    // Bounds come off from the right and are put in front of the suffix, which keeps their order:
    // "int a[4][2]" gives "[2]", then "[4][2]", and ends as a of type "int [4][2]".
    const std::size_t open = text.rfind('[');
    if (open == std::string::npos)
      break;
    suffix = text.substr(open) + suffix;
    text = squeeze(text.substr(0, open));
  }
  std::size_t end = text.size();
  std::size_t start = end;
  // The name is the identifier at the end: "__global float *in" gives in, with type "__global
  // float *".
  while (start > 0 && isIdent(text[start - 1]))
    --start;
  Param p;
  p.name = text.substr(start, end - start);
  p.type = squeeze(text.substr(0, start));
  if (!suffix.empty())
    p.type += (p.type.empty() ? "" : " ") + suffix;
  return p;
}

std::vector<Param> readParams(const std::string &list) {
  std::vector<Param> params;
  if (squeeze(list).empty() || squeeze(list) == "void")
    return params;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= list.size(); ++i) {
    // A made-up comma past the end flushes the last parameter through the same branch as the
    // others.
    const char c = i < list.size() ? list[i] : ',';
    if (c == '(' || c == '[' || c == '<')
      ++depth;
    else if (c == ')' || c == ']' || c == '>')
      --depth;
    else if (c == ',' && depth == 0) {
      // Only commas at depth 0 split, so those inside brackets stay within their parameter.
      params.push_back(readParam(list.substr(start, i - start)));
      start = i + 1;
    }
  }
  return params;
}

} // namespace

std::optional<std::vector<Param>> findFunction(const std::string &source, const std::string &name, bool openclKernel) {
  if (name.empty())
    return std::nullopt;
  const std::string text = blankNoise(source);
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    if ((at > 0 && isIdent(text[at - 1])) || (at + name.size() < text.size() && isIdent(text[at + name.size()])))
      continue;
    std::size_t open = at + name.size();
    while (open < text.size() && std::isspace(static_cast<unsigned char>(text[open])))
      ++open;
    if (open >= text.size() || text[open] != '(')
      continue;
    int depth = 0;
    std::size_t close = open;
    for (; close < text.size(); ++close) {
      if (text[close] == '(')
        ++depth;
      else if (text[close] == ')' && --depth == 0)
        break;
    }
    // A list that never closes ends the whole search, not just this occurrence.
    if (close >= text.size())
      return std::nullopt;
    std::size_t body = close + 1;
    while (body < text.size() && std::isspace(static_cast<unsigned char>(text[body])))
      ++body;
    if (body >= text.size() || text[body] != '{')
      continue; // a declaration or a call
    // The declaration's head runs back to the previous statement or block.
    const std::size_t headStart = text.find_last_of(";}{", at);
    // For "int x; __kernel void add(" the head is " __kernel void ", without the statement before
    // it.
    const std::string head = text.substr(headStart == std::string::npos ? 0 : headStart + 1,
                                         at - (headStart == std::string::npos ? 0 : headStart + 1));
    if (squeeze(head).empty())
      continue; // no return type: a call inside some block
    if (openclKernel && !hasWord(head, "__kernel") && !hasWord(head, "kernel"))
      continue;
    return readParams(text.substr(open + 1, close - open - 1));
  }
  return std::nullopt;
}

} // namespace HPIKernelSourceScan
