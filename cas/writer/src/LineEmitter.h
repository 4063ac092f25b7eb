// The one place that writes lines of a generated model. Each line begins
// with the writer's current indentation in blanks and ends with a line end;
// no printer counts blanks by hand.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

namespace fsmd {

// The text of one stream gathered in memory and written to the stream in
// large pieces: a model is tens of thousands of short lines, and a stream
// write per line costs more than making the line.
class OutputBuffer {
public:
  explicit OutputBuffer(std::ostream &os) : mOs(os), mData(new char[kSize]) {}
  ~OutputBuffer() { flush(); }

  OutputBuffer(const OutputBuffer &) = delete;
  OutputBuffer &operator=(const OutputBuffer &) = delete;

  // Room for n more bytes, to be filled and then added with commit(n);
  // null when n is more than the buffer holds (the caller writes to
  // stream() instead).
  char *room(std::size_t n) {
    if (n > kSize - mUsed)
      flush();
    return n <= kSize ? mData.get() + mUsed : nullptr;
  }
  void commit(std::size_t n) { mUsed += n; }

  void flush() {
    if (mUsed == 0)
      return;
    mOs.write(mData.get(), static_cast<std::streamsize>(mUsed));
    mUsed = 0;
  }
  // The stream, with everything gathered before written to it: for text
  // that goes to the stream itself.
  std::ostream &stream() {
    flush();
    return mOs;
  }
  // The stream as it is, for writing only after stream() or flush().
  std::ostream &destination() { return mOs; }

private:
  static constexpr std::size_t kSize = 64 * 1024;
  std::ostream &mOs;
  std::unique_ptr<char[]> mData;
  std::size_t mUsed = 0;
};

class LineEmitter {
public:
  // indent is the writer's indentation, which the emitter raises and
  // lowers; step is the width of one block level. Lines go to os as they
  // are made, or, with the second form, to a buffer of the stream.
  LineEmitter(std::ostream &os, int &indent, int step) : mOs(os), mIndent(indent), mStep(step) {}
  LineEmitter(OutputBuffer &buffer, int &indent, int step)
      : mBuffer(&buffer), mOs(buffer.destination()), mIndent(indent), mStep(step) {}

  // One line at the current indentation; the parts are streamed in order
  // (texts as they stand, numbers in decimal).
  template <class... Parts> void line(const Parts &...parts) {
    if constexpr ((isText<Parts>() && ...)) {
      // Texts only, which is most of the lines: written at once.
      writeTexts({std::string_view(parts)...});
    } else {
      // Numbers take the stream's own formatting.
      std::ostream &os = stream();
      writeIndent();
      (os << ... << parts);
      os << '\n';
    }
  }

  // One line in column 0, whatever the indentation.
  template <class... Parts> void column0(const Parts &...parts) {
    if constexpr ((isText<Parts>() && ...)) {
      writeTexts({std::string_view(parts)...}, false);
    } else {
      std::ostream &os = stream();
      (os << ... << parts);
      os << '\n';
    }
  }

  // An empty line.
  void empty() { writeTexts({}, false); }

  // A line that holds only the indentation.
  void indentOnly() { writeTexts({}); }

  // The indentation and then text as it stands, with the line ends it
  // carries.
  void text(std::initializer_list<std::string_view> texts) { writeTexts(texts, true, false); }

  // Starts a line that the caller continues on stream() and ends with
  // end(); for the few lines whose pieces come from several places.
  std::ostream &begin() {
    stream();
    writeIndent();
    return mOs;
  }
  void end() { stream() << '\n'; }
  std::ostream &stream() {
    if (mBuffer)
      mBuffer->flush();
    return mOs;
  }

  // The indentation text itself.
  std::string indentation() {
    normalize();
    return std::string(static_cast<std::size_t>(mIndent), ' ');
  }

  // Entering a block: one level deeper; a negative result becomes 0.
  void enter() {
    mIndent += mStep;
    normalize();
  }
  // Leaving a block: one level back. Only printing checks the sign, so a
  // negative value is kept until the next line is made.
  void leave() { mIndent -= mStep; }
  // Leaving a block where the value must not stay negative.
  void leaveClamped() {
    mIndent -= mStep;
    normalize();
  }

  int level() const { return mIndent; }

private:
  // A negative indentation is used as 0, and set to 0.
  void normalize() {
    if (mIndent < 0)
      mIndent = 0;
  }

  template <class T> static constexpr bool isText() {
    return std::is_convertible_v<const T &, std::string_view> && !std::is_same_v<T, std::nullptr_t>;
  }

  // One line of the indentation (unless indented is false), the texts and
  // a line end (unless ended is false), written at once: put together in
  // the buffer, or (on the stack when short) for the stream.
  void writeTexts(std::initializer_list<std::string_view> texts, bool indented = true, bool ended = true) {
    if (indented)
      normalize();
    const auto indent = indented ? static_cast<std::size_t>(mIndent) : 0;
    std::size_t size = indent + (ended ? 1 : 0);
    for (std::string_view t : texts)
      size += t.size();
    char shortLine[256];
    std::string longLine;
    char *begin = mBuffer ? mBuffer->room(size) : nullptr;
    const bool buffered = begin != nullptr;
    if (!buffered && size <= sizeof shortLine) {
      begin = shortLine;
    } else if (!buffered) {
      longLine.resize(size);
      begin = longLine.data();
    }
    char *end = std::fill_n(begin, indent, ' ');
    for (std::string_view t : texts)
      end = std::copy(t.begin(), t.end(), end);
    if (ended)
      *end++ = '\n';
    if (buffered)
      mBuffer->commit(size);
    else
      stream().write(begin, end - begin);
  }

  void writeIndent() {
    normalize();
    static constexpr std::string_view blanks = "                                                                ";
    int n = mIndent;
    while (n > 0) {
      const int chunk = n < static_cast<int>(blanks.size()) ? n : static_cast<int>(blanks.size());
      mOs.write(blanks.data(), chunk);
      n -= chunk;
    }
  }

  OutputBuffer *mBuffer = nullptr;
  std::ostream &mOs;
  int &mIndent;
  int mStep;
};

} // namespace fsmd
