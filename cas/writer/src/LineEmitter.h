// The one place that writes lines of a generated model. Each line begins
// with the writer's current indentation in blanks and ends with a line end;
// no printer counts blanks by hand.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

namespace fsmd {

class LineEmitter {
public:
  // indent is the writer's indentation, which the emitter raises and
  // lowers; step is the width of one block level.
  LineEmitter(std::ostream &os, int &indent, int step) : mOs(os), mIndent(indent), mStep(step) {}

  // One line at the current indentation; the parts are streamed in order
  // (texts as they stand, numbers in decimal).
  template <class... Parts> void line(const Parts &...parts) {
    if constexpr ((isText<Parts>() && ...)) {
      // Texts only: the line is put together first and written at
      // once, which is most of the lines and saves a stream insertion
      // per part; numbers keep the stream's own formatting.
      writeTexts({std::string_view(parts)...});
    } else {
      writeIndent();
      (mOs << ... << parts);
      mOs << '\n';
    }
  }

  // One line in column 0, whatever the indentation.
  template <class... Parts> void column0(const Parts &...parts) {
    (mOs << ... << parts);
    mOs << '\n';
  }

  // An empty line.
  void empty() { mOs << '\n'; }

  // A line that holds only the indentation.
  void indentOnly() {
    writeIndent();
    mOs << '\n';
  }

  // Starts a line that the caller continues on stream() and ends with
  // end(); for the few lines whose pieces come from several places.
  std::ostream &begin() {
    writeIndent();
    return mOs;
  }
  void end() { mOs << '\n'; }
  std::ostream &stream() { return mOs; }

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

  // One line of the indentation and texts, written at once; a short line
  // is put together on the stack.
  void writeTexts(std::initializer_list<std::string_view> texts) {
    normalize();
    const auto indent = static_cast<std::size_t>(mIndent);
    std::size_t size = indent + 1;
    for (std::string_view t : texts)
      size += t.size();
    char shortLine[256];
    std::string longLine;
    char *begin = shortLine;
    if (size > sizeof shortLine) {
      longLine.resize(size);
      begin = longLine.data();
    }
    char *end = std::fill_n(begin, indent, ' ');
    for (std::string_view t : texts)
      end = std::copy(t.begin(), t.end(), end);
    *end++ = '\n';
    mOs.write(begin, end - begin);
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

  std::ostream &mOs;
  int &mIndent;
  int mStep;
};

} // namespace fsmd
