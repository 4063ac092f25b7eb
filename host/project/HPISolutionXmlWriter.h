// Streams the XML of the solution file into memory element by element, with
// no document tree in between: a declaration, two spaces of indentation per
// level, text-only elements on one line and empty ones as <name/>.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class HPISolutionXmlWriter {
public:
  // reserve: the expected size of the text, to spare regrowing it.
  explicit HPISolutionXmlWriter(std::size_t reserve = 0);
  ~HPISolutionXmlWriter();
  HPISolutionXmlWriter(const HPISolutionXmlWriter &) = delete;
  HPISolutionXmlWriter &operator=(const HPISolutionXmlWriter &) = delete;

  // An element that holds elements; name must live until its close().
  void open(const char *name);
  void attribute(const char *name, const std::string &value);
  void close();

  // Text-only elements. XML cannot carry a NUL: a text holding one throws
  // HEXError rather than give a file we cannot read.
  void text(const char *name, const std::string &value);
  void number(const char *name, long value);
  void flag(const char *name, bool value);

  // The text written, once every element is closed; the writer is done.
  std::string take();

private:
  class Printer;
  std::unique_ptr<Printer> mPrinter;
};
