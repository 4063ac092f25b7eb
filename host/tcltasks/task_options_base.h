// The option store of one command call: parses the call's words against the
// command's option table and keeps the parsed values by the option's place
// in that table. A default is applied when its option is first read.
#pragma once

#include "options_description.h"

#include <tcl.h>

#include <boost/any.hpp>
#include <boost/container/small_vector.hpp>

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace brx {
namespace tcltasks {

class task_options_base {
public:
  task_options_base() = default;
  virtual ~task_options_base() = default;

  virtual options_description &options() = 0;
  virtual positional_options_description &positional() = 0;
  virtual std::string category() = 0;
  virtual std::string short_name(const std::string &name) const { return name; }
  virtual std::string long_help_path(Tcl_Interp *interp, const std::string &name);
  virtual const char *owner() const { return "unknown"; }

  // Parses words 1..objc-1 (word 0 is the command name). Returns TCL_OK, or
  // TCL_ERROR with the interpreter's result saying what is wrong (unknown
  // option, missing value, too many plain words). Exceptions of the value
  // semantics pass to the caller. The framework's own switch -quiet is
  // accepted by every command and stored as the bool option "quiet".
  int parse_options(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]);

  // The stored value (the option's default when the call did not give it),
  // or null when the option holds none.
  const boost::any *get_option_value(std::string_view name) const;
  // True when the user gave the option in this call; a default does not count.
  bool specified_option(std::string_view name) const;

  // Reports a typed read that found no value (returns) or a value of
  // another type (throws HTCErrors::type_error).
  static void bad_cast(std::string_view name, const boost::any *stored, const char *expectedType,
                       const task_options_base &store);

  // Typed read: the stored T, or T's empty value once bad_cast returned.
  template <class T> static T get_value(const task_options_base &store, std::string_view name) {
    const boost::any *v = store.get_option_value(name);
    if (const T *held = v ? boost::any_cast<T>(v) : nullptr)
      return *held;
    bad_cast(name, v, typeid(T).name(), store);
    return T();
  }

  // The help text of the command: its description, syntax, return text and
  // one entry per option.
  std::string help(Tcl_Interp *interp, const std::string &fullName, const std::string &arg);

  // Reports a second build of a command's option table (a warning).
  static void errorDoubleInit(const std::string &fullName);

  // Name used in parse errors; set by the task before parsing.
  void set_command_name(const std::string &name) {
    commandName_ = name;
    staticName_ = nullptr;
  }
  // A name that outlives the task (a command's static full name), kept by
  // pointer so that a call copies no text.
  void set_command_name(const char *name) { staticName_ = name; }

private:
  void parseOccurrence(std::size_t k, const options_description::option &opt, Tcl_Obj *word);
  int fail(Tcl_Interp *interp, const std::string &text);

  // Slot of an option of the parsed table; -1 for a name it does not hold.
  int slotOf(std::string_view name) const {
    if (!table_)
      return -1;
    const int k = table_->index_of(name);
    return k >= 0 && static_cast<std::size_t>(k) < slots_.size() ? k : -1;
  }

  struct Slot {
    boost::any value;
    // The semantic's default or implicit value, read in place.
    const boost::any *shared = nullptr;
    bool specified = false;
    bool defaulted = false; // the default was tried already (or is not wanted)
  };
  const options_description *table_ = nullptr; // the table last parsed against
  // Held in the task itself for tables of usual size: a call allocates none.
  mutable boost::container::small_vector<Slot, 12> slots_;
  bool quiet_ = false; // the framework's own -quiet, when the table has none
  std::string commandName_;
  const char *staticName_ = nullptr;
};

// False when the word's text cannot start with "-", found without asking a
// list that has no string form for one (building it costs as much as the
// list is long).
bool may_start_with_dash(Tcl_Obj *word);

// Reads the boolean words Tcl does not know ("enable", "disable", ...).
// Returns false when the text is no boolean.
bool ResolveBool(bool &out, const std::string &text);

} // namespace tcltasks
} // namespace brx
