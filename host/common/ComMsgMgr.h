// The tool's message manager: messages are sent by id ("@60-437@%s%s%s")
// with a typed argument list, printed as "LEVEL: [60-437] text" from the
// catalogue, and kept in a log that tests and tools can read back. The log
// keeps the most recent entries only, so a long session does not grow it
// without end; the dropped ones are still counted.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class ComMsgMgr {
public:
  enum MsgMask : unsigned {
    Status = 0x2000000,
    Info = 0x4000000,
    Warning = 0x8000000,
    CriticalWarning = 0x10000000,
    Error = 0x20000000,
  };

  struct Entry {
    std::string id; // "60-437"
    unsigned level = 0;
    std::string group; // "vexa"
    std::vector<std::string> args;
    std::string text;     // the printed line, without the trailing newline
    bool printed = false; // false when Tcl output was quiet
  };

  // Sends one message. The number of "%s" in format must match args; a
  // mismatch is printed as it stands rather than read past the list.
  static void sendMsg(const char *file, int line, const char *group, unsigned level, const std::string &format,
                      const std::vector<std::string> &args);

  // The message text without the level prefix: "[60-437] ...".
  static std::string formatText(const std::string &format, const std::vector<std::string> &args);
  static const char *levelName(unsigned level);

  // Tcl output of messages: quiet messages are logged but not printed.
  static void setTclQuiet();
  static void resetTclQuiet();
  static bool isTclQuiet();

  // How many entries the log keeps; sending one more drops the oldest.
  static constexpr std::size_t kLogLimit = 10000;

  // The kept entries, oldest first.
  static const std::deque<Entry> &log();
  // Entries dropped from the front of the log since it was last cleared.
  static std::size_t droppedCount();
  static void clearLog();
  // Messages sent with this id since the log was last cleared, the dropped
  // ones included.
  static std::size_t count(const std::string &id);

  // Where printed lines go. The default writes to std::cout until a Tcl
  // interpreter uses the messages (attachTcl), then to Tcl's stdout channel
  // so that messages and Tcl output keep their order.
  using Sink = std::function<void(const std::string &line)>;
  static void setSink(Sink sink);
  static void attachTcl();
};

// A message built to be thrown rather than sent (level Error).
class ComMsgMgrInstance {
public:
  static ComMsgMgrInstance createInstance(const char *file, int line, const char *group, unsigned level,
                                          const std::string &format, const std::vector<std::string> &args);
  const std::string &id() const { return id_; }
  const std::string &text() const { return text_; }
  unsigned level() const { return level_; }
  const std::vector<std::string> &args() const { return args_; }

private:
  std::string id_;
  std::string text_;
  unsigned level_ = 0;
  std::vector<std::string> args_;
};
