#include "HPISolutionXmlWriter.h"

#include "HEXError.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <tinyxml2.h>

// tinyxml2's streaming printer does the markup and the escaping. It hands
// over many short pieces; they go straight into the text through a cursor,
// cheaper than a string append for each.
class HPISolutionXmlWriter::Printer : public tinyxml2::XMLPrinter {
public:
  explicit Printer(std::size_t reserve) : mText(reserve, '\0') {}

  std::string take() {
    mText.resize(mUsed);
    mUsed = 0;
    return std::move(mText);
  }

protected:
  void PrintSpace(int depth) override {
    const std::size_t n = 2 * static_cast<std::size_t>(depth);
    std::memset(room(n), ' ', n);
  }
  void Write(const char *data, std::size_t size) override { std::memcpy(room(size), data, size); }
  void Putc(char ch) override { *room(1) = ch; }
  void Print(const char *format, ...) override {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (n > 0) {
      // One more for the NUL vsnprintf ends with, overwritten by what follows.
      std::vsnprintf(room(static_cast<std::size_t>(n) + 1), static_cast<std::size_t>(n) + 1, format, again);
      --mUsed;
    }
    va_end(again);
  }

private:
  char *room(std::size_t n) {
    if (mText.size() - mUsed < n)
      mText.resize(std::max(2 * mText.size(), mUsed + n));
    char *at = &mText[mUsed];
    mUsed += n;
    return at;
  }

  std::string mText; // the first mUsed bytes are written
  std::size_t mUsed = 0;
};

HPISolutionXmlWriter::HPISolutionXmlWriter(std::size_t reserve) : mPrinter(std::make_unique<Printer>(reserve)) {
  mPrinter->PushDeclaration("xml version=\"1.0\" encoding=\"utf-8\"");
}

HPISolutionXmlWriter::~HPISolutionXmlWriter() = default;

void HPISolutionXmlWriter::open(const char *name) { mPrinter->OpenElement(name); }

void HPISolutionXmlWriter::attribute(const char *name, const std::string &value) {
  mPrinter->PushAttribute(name, value.c_str());
}

void HPISolutionXmlWriter::close() { mPrinter->CloseElement(); }

std::string HPISolutionXmlWriter::take() { return mPrinter->take(); }

void HPISolutionXmlWriter::text(const char *name, const std::string &value) {
  if (value.find('\0') != std::string::npos)
    throw HEXError("the value of '" + std::string(name) + "' holds a NUL character");
  mPrinter->OpenElement(name);
  // No text at all keeps the element empty: <name/>.
  if (!value.empty())
    mPrinter->PushText(value.c_str());
  mPrinter->CloseElement();
}

void HPISolutionXmlWriter::number(const char *name, long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits - 1, value).ptr;
  *end = '\0';
  mPrinter->OpenElement(name);
  mPrinter->PushText(digits);
  mPrinter->CloseElement();
}

void HPISolutionXmlWriter::flag(const char *name, bool value) {
  mPrinter->OpenElement(name);
  mPrinter->PushText(value ? "true" : "false");
  mPrinter->CloseElement();
}
