// Task and factory interfaces of the Tcl task framework, and the templates
// a command's task and factory derive from. The templates are instantiated
// once per task class, so each command has its own category text, option
// table and positional table (task_statics).
#pragma once

#include "task_options_base.h"

#include <tcl.h>

#include <boost/shared_ptr.hpp>

#include <string>

class HDGUIStatus;

namespace brx {
namespace tcltasks {

struct null_tag {};

class itask {
public:
  virtual ~itask() = default;
  virtual int run(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) = 0;
  virtual bool undo_flag1() const = 0;
  virtual bool undo_flag2() const = 0;
  virtual int undo() = 0;
  virtual bool redo_flag() const = 0;
  virtual int redo() = 0;
  virtual const char *full_name() const = 0;
  virtual std::string short_name(const std::string &name) const { return name; }
  virtual std::string options_text() = 0;
  virtual bool flag9() const { return false; }
  virtual bool flag10() const { return false; }
  virtual std::string help(Tcl_Interp *interp, const std::string &arg) = 0;
  virtual std::string category() = 0;
  virtual bool flag15() const { return true; }
  virtual bool flag16() const { return false; }
  virtual bool flag17() const { return false; }
  virtual bool flag18() const { return true; }
  virtual bool flag19() const { return true; }
  virtual bool flag20() const { return true; }
};

class ifactory {
public:
  virtual ~ifactory() = default;
  virtual boost::shared_ptr<itask> create() = 0;
  virtual const char *full_name() const = 0;
  // Runs one call of the command with a new task (run_task); the task is
  // gone when the call returns. This one makes it with create().
  virtual int call(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]);
};

// One call of a command on its own new task: the result cleared, then the
// help text printed for a "-help" word, else the task run. Exceptions pass
// to the caller (the task manager's command procedure).
int run_task(itask &task, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]);

// Per-command statics, function-local and built on first use.
template <class Task> struct task_statics {
  static std::string &category() {
    static std::string text;
    return text;
  }
  // The first call fixes caption and return text; later arguments are ignored.
  static options_description &options(const std::string &caption = "dummy", const std::string &returnText = "") {
    static options_description table(caption, returnText);
    return table;
  }
  static positional_options_description &positional() {
    static positional_options_description table;
    return table;
  }
  static bool &built() {
    static bool flag = false;
    return flag;
  }
};

namespace detail {

template <class Task, bool U1, bool U2> class itask_undo_helper : public virtual itask {
public:
  bool undo_flag1() const override { return U1; }
  bool undo_flag2() const override { return U2; }
  int undo() override { return 1; }
  virtual bool flag21() const { return false; }
  virtual bool flag22() const { return false; }
};

template <class Task, bool R> class itask_redo_helper : public virtual itask {
public:
  bool redo_flag() const override { return R; }
  int redo() override { return 1; }
};

} // namespace detail

template <class Task> class task_options : public task_options_base {
public:
  options_description &options() override {
    options_description &table = task_statics<Task>::options();
    task_statics<Task>::built() = true;
    return table;
  }
  positional_options_description &positional() override { return task_statics<Task>::positional(); }
};

// Task must provide static const char *fullName().
template <class Task, class Tag>
class itask_helper : public virtual itask,
                     public detail::itask_undo_helper<Task, false, false>,
                     public detail::itask_redo_helper<Task, false>,
                     public task_options<Task> {
public:
  int run(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) override {
    this->set_command_name(full_name());
    int status = this->parse_options(interp, objc, objv);
    if (status != TCL_OK)
      return status;
    return execute(interp);
  }
  const char *full_name() const override { return Task::fullName(); }
  std::string short_name(const std::string &name) const override { return name; }
  std::string options_text() override { return this->options().description(); }
  std::string help(Tcl_Interp *interp, const std::string &arg) override {
    return task_options_base::help(interp, full_name(), arg);
  }
  std::string category() override { return task_statics<Task>::category(); }
  bool flag15() const override { return true; }
  bool flag16() const override { return false; }
  bool flag17() const override { return false; }
  bool flag18() const override { return true; }
  virtual bool flag23() const { return true; }
  virtual int execute(Tcl_Interp *) { return 1; }
};

template <class Task> class ifactory_helper : public ifactory {
public:
  boost::shared_ptr<itask> create() override { return boost::shared_ptr<itask>(new Task()); }
  const char *full_name() const override { return Task::fullName(); }
  // The task of a call lives in the call's frame: no allocation per call.
  // Value-initialised, as create() makes it.
  int call(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) override {
    Task task{};
    return run_task(task, interp, objc, objv);
  }
};

// The progress object a task hands to the file-set model.
class HTCGuiStatusAccess {
public:
  HDGUIStatus &getGuiStatus() const;
};

} // namespace tcltasks
} // namespace brx
