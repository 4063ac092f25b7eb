// What every command file is built from: the task and factory bases, the
// option-table builder and the registration of a factory.
#pragma once

#include "HTCErrors.h"
#include "HTCModelTypes.h"
#include "HTCTclTaskOptions.h"
#include "itask.h"
#include "task_manager.h"
#include "tcl_value_semantic.h"

#include <tcl.h>

#include <boost/shared_ptr.hpp>

#include <string>

template <class Task, class Tag>
class HTCITaskHelper : public brx::tcltasks::itask_helper<Task, Tag>, private brx::tcltasks::HTCGuiStatusAccess {
protected:
  using brx::tcltasks::HTCGuiStatusAccess::getGuiStatus;
};

template <class Task> class HTCIFactoryHelper : public brx::tcltasks::ifactory_helper<Task> {};

// Creates the command's factory and hands it to the task manager, which
// keeps it alive.
template <class Factory> void HTCRegisterFactory(Tcl_Interp *interp) {
  boost::shared_ptr<brx::tcltasks::ifactory> factory(new Factory());
  brx::tcltasks::task_manager::registerFactory(interp, factory);
}

// Starts building a command's option table: category, caption and return
// text. A second build in one process is reported, then goes on.
template <class Task>
brx::tcltasks::options_description &HTCBeginOptionTable(const std::string &description, const std::string &returnText) {
  std::string &category = brx::tcltasks::task_statics<Task>::category();
  if (!category.empty())
    category += ":";
  category += "Korvane";
  brx::tcltasks::options_description &table = brx::tcltasks::task_statics<Task>::options(description, returnText);
  if (brx::tcltasks::task_statics<Task>::built() && description != "dummy")
    brx::tcltasks::task_options_base::errorDoubleInit(Task::fullName());
  brx::tcltasks::task_statics<Task>::built() = true;
  return table;
}

template <class Task> brx::tcltasks::positional_options_description &HTCPositional() {
  return brx::tcltasks::task_statics<Task>::positional();
}
