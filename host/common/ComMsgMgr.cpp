/*
 * Turns message formats and their arguments into finished texts, sends them to a sink and keeps a
 * bounded log of them. A format may start with an id between two @ signs; the id is split off and
 * looked up in a table of wordings, and the arguments are then filled in. The quiet flag, the
 * sink, the log and the counts of dropped entries sit in one State object shared by the whole
 * process. ComMsgMgrInstance goes through the same formatting but neither prints nor logs, and its
 * text becomes the message of a HEXAll exception.
 */
#include "ComMsgMgr.h"

#include "HEXError.h"

#include <tcl.h>

#include <iostream>
#include <map>
#include <unordered_map>

namespace {

// Our own wording for the messages the extension sends; "%s" takes the
// arguments in order.
const std::map<std::string, std::string> &catalogue() {
  // Keys are ids without their @ signs. The table is built on first use, so a message sent during
  // the set-up of other static objects still finds it. A wording may have fewer "%s" than the
  // sender has arguments, since formatText appends the rest.
  static const std::map<std::string, std::string> texts = {
      {"59-1", "No objects matched '%s'."},
      {"60-118", "%s"},
      {"60-120", "Building the OpenCL binaries for the system flow."},
      {"60-157", "%s"},
      {"60-234", "Adding %s file '%s'."},
      {"60-238", "Compiling the host program."},
      {"60-239", "Host program compiled."},
      {"60-245", "Estimate of the build resources:"},
      {"60-248", "The korvane commands. Each shows its options and what it returns with -help,\n"
                 "for example: korvane::create_solution -help\n"
                 "  korvane::        add_device add_files build_system compile_emulation compile_host\n"
                 "                   create_compute_unit create_kernel create_opencl_binary\n"
                 "                   create_solution current_solution get_compute_units get_files\n"
                 "                   get_kernels get_opencl_binary help map_connect open_solution\n"
                 "                   package_system report_estimate run_emulation run_system\n"
                 "  korvane::debug:: build_ip generate_kernel_info generate_vorbex_xml get_dsas\n"
                 "                   get_filesets get_run_status get_runs kpqcontainer reset_run\n"
                 "                   save_project\n"
                 "A listing command (get_files, get_kernels, get_compute_units, ...) returns a collection,\n"
                 "which foreach turns into plain texts that get_property and the other property commands\n"
                 "do not take as objects. After "
                 "set_param tcl.disableCollections 1 the listings return\n"
                 "lists of objects that foreach walks."},
      {"60-264", "System build of the OpenCL binaries finished."},
      {"60-346", "Compiling the OpenCL binaries for the '%s' flow."},
      {"60-347", "OpenCL binaries compiled and copied for the '%s' flow."},
      {"60-348", "Running the host program in '%s' emulation."},
      {"60-349", "The '%s' emulation run finished."},
      {"60-352", "The solution has no host source files; there is no host program to compile."},
      {"60-376", "Solution file '%s' does not exist."},
      {"60-382", "Kernel '%s' is not an OpenCL C kernel: max_memory_ports has no effect on it."},
      {"60-427", "No device matches '%s'."},
      {"60-437", "File '%s' is not a source type of a '%s' kernel; kernel '%s'."},
      {"60-438", "Extracting the kernel object container."},
      {"60-654", "Target device: '%s'."},
      {"60-700", "The source file type '%s' cannot be set by the user."},
      {"60-701", "There is no source file type named '%s'."},
      {"60-713", "Host compile flow: '%s'."},
      {"60-714", "Host compile arguments: '%s'."},
      {"60-727", "A run setting must start with 'run.'; settings of other objects are not passed on."},
      {"60-1025", "%s"},
      {"60-1314", "The host program is compiled with this machine's own compiler (c++) for this machine, not for the "
                  "device's host."},
      {"60-1401", "The output of the %s went past %s bytes (parameter %s); the %s bytes after them were dropped from "
                  "'%s'."},
      {"61-1", "%s"},
      {"13-1", "Option table of '%s' built a second time."},
  };
  return texts;
}

// The log holds the newest entries up to kLogLimit. dropped is the sum of the counts in
// droppedById, so the two must be raised and cleared together.
struct State {
  bool quiet = false;
  // Set by attachTcl; until then defaultSink writes to std::cout.
  bool tcl = false;
  std::deque<ComMsgMgr::Entry> log;
  std::size_t dropped = 0;
  // Per id, the entries dropped from the log: few ids, so this stays small.
  std::unordered_map<std::string, std::size_t> droppedById;
  // Empty means that defaultSink prints.
  ComMsgMgr::Sink sink;
};

State &state() {
  static State s;
  return s;
}

void defaultSink(const std::string &line) {
  // Writing through Tcl's own buffered channel keeps messages in order with what scripts print.
  // Tcl may have no standard output channel, and then std::cout is used after all.
  Tcl_Channel out = state().tcl ? Tcl_GetStdChannel(TCL_STDOUT) : nullptr;
  if (out) {
    std::string text = line + "\n";
    Tcl_WriteChars(out, text.data(), static_cast<int>(text.size()));
    Tcl_Flush(out);
    return;
  }
  std::cout << line << std::endl;
}

// Splits "@60-437@%s%s%s" into its id and the rest.
std::string splitId(const std::string &format, std::string &rest) {
  // Without a second @ the whole format comes back as the rest, with an empty id. "@@x" also has
  // an empty id, but its rest is "x".
  if (format.size() > 2 && format[0] == '@') {
    auto end = format.find('@', 1);
    if (end != std::string::npos) {
      rest = format.substr(end + 1);
      return format.substr(1, end - 1);
    }
  }
  rest = format;
  return {};
}

// Replaces each "%s" with the next argument; never reads past the list.
std::string fill(const std::string &pattern, const std::vector<std::string> &args, std::size_t &used) {
  std::string out;
  used = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Once the arguments run out, "%s" is copied as it stands: "Adding %s file '%s'." with the
    // single argument "C" gives "Adding C file '%s'." and used is 1. Inserted text is not scanned
    // again, so a "%s" inside an argument stays literal.
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && used < args.size()) {
      out += args[used++];
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

} // namespace

std::string ComMsgMgr::formatText(const std::string &format, const std::vector<std::string> &args) {
  std::string rest;
  std::string id = splitId(format, rest);
  std::size_t used = 0;
  std::string body;
  auto it = catalogue().find(id);
  // A known id uses the table's wording and ignores the sender's own. "@60-437@%s%s%s" with a, b
  // and c gives "File 'a' is not a source type of a 'b' kernel; kernel 'c'.", while an id that is
  // not in the table would give "abc".
  if (!id.empty() && it != catalogue().end()) {
    body = fill(it->second, args, used);
  } else {
    body = fill(rest, args, used);
  }
  // Arguments the wording did not place are still shown, never dropped.
  for (std::size_t i = used; i < args.size(); ++i)
    body += (body.empty() ? "" : " ") + args[i];
  // The id stays visible in brackets, even when the table has no wording for it.
  return id.empty() ? body : "[" + id + "] " + body;
}

const char *ComMsgMgr::levelName(unsigned level) {
  switch (level) {
  case Status:
    return "STATUS";
  case Info:
    return "INFO";
  case Warning:
    return "WARNING";
  case CriticalWarning:
    return "CRITICAL WARNING";
  case Error:
    return "ERROR";
  // An unknown level reads as INFO, so the callers that build a string from the result never get a
  // null pointer.
  default:
    return "INFO";
  }
}

// Being quiet stops only the printing: the entry is still logged and counted, with printed set to
// false.
void ComMsgMgr::sendMsg(const char * /*file*/, int /*line*/, const char *group, unsigned level,
                        const std::string &format, const std::vector<std::string> &args) {
  State &s = state();
  Entry e;
  std::string rest;
  e.id = splitId(format, rest);
  e.level = level;
  // A null group is accepted and stored as empty text, since a std::string must not be built from
  // a null pointer.
  e.group = group ? group : "";
  e.args = args;
  e.text = std::string(levelName(level)) + ": " + formatText(format, args);
  e.printed = !s.quiet;
  // Printing comes before logging, so a sink that looks at the log does not find the current
  // message there yet, and a sink that throws keeps it out of the log.
  if (e.printed) {
    if (s.sink)
      s.sink(e.text);
    else
      defaultSink(e.text);
  }
  // Makes room before the new entry goes in. The oldest entry's id has to be counted before
  // pop_front destroys it.
  if (s.log.size() >= kLogLimit) {
    ++s.dropped;
    ++s.droppedById[s.log.front().id];
    s.log.pop_front();
  }
  s.log.push_back(std::move(e));
}

// Quiet is a flag and not a depth: a single resetTclQuiet undoes any number of these calls.
void ComMsgMgr::setTclQuiet() { state().quiet = true; }
void ComMsgMgr::resetTclQuiet() { state().quiet = false; }
bool ComMsgMgr::isTclQuiet() { return state().quiet; }
// Returns the live log, not a copy. Sending a message while walking it invalidates the iterators.
const std::deque<ComMsgMgr::Entry> &ComMsgMgr::log() { return state().log; }
std::size_t ComMsgMgr::droppedCount() { return state().dropped; }

// Also restarts what count and droppedCount report; the quiet flag, the sink and the Tcl setting
// stay.
void ComMsgMgr::clearLog() {
  State &s = state();
  s.log.clear();
  s.dropped = 0;
  s.droppedById.clear();
}

// Passing an empty sink brings back the default output.
void ComMsgMgr::setSink(Sink sink) { state().sink = std::move(sink); }
void ComMsgMgr::attachTcl() { state().tcl = true; }

// Counts the messages with this id since the last clearLog, even those the log no longer holds: 3
// dropped and 2 still logged give 5. The id is given without @ signs, and an empty one counts
// messages sent without an id.
std::size_t ComMsgMgr::count(const std::string &id) {
  const State &s = state();
  auto dropped = s.droppedById.find(id);
  std::size_t n = dropped == s.droppedById.end() ? 0 : dropped->second;
  for (const Entry &e : s.log)
    n += e.id == id;
  return n;
}

// Leaves State untouched, so a message built here is neither printed nor counted unless it is also
// sent.
ComMsgMgrInstance ComMsgMgrInstance::createInstance(const char * /*file*/, int /*line*/, const char * /*group*/,
                                                    unsigned level, const std::string &format,
                                                    const std::vector<std::string> &args) {
  ComMsgMgrInstance m;
  std::string rest;
  m.id_ = splitId(format, rest);
  m.level_ = level;
  m.args_ = args;
  m.text_ = std::string(ComMsgMgr::levelName(level)) + ": " + ComMsgMgr::formatText(format, args);
  return m;
}

// The base class keeps its own copy of the text, so what() does not depend on msg staying alive.
HEXAll::HEXAll(const ComMsgMgrInstance &msg) : std::runtime_error(msg.text()) {}
