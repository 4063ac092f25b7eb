// The task manager: one Tcl command per registered factory, in every
// interpreter it was registered with. The command's procedure creates a
// task, runs it and turns every exception into a Tcl error; no exception
// crosses into Tcl.
#pragma once

#include "itask.h"

#include <tcl.h>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace brx {
namespace tcltasks {

class task_manager {
public:
  // Creates (or replaces) the command named by the factory in interp,
  // creating its namespaces as needed. Throws HTCErrors::error when the
  // factory is null or the command cannot be created.
  static void registerFactory(Tcl_Interp *interp, const boost::shared_ptr<ifactory> &factory);
  // Removes the command from every interpreter still alive. Never throws.
  static void unregisterFactory(const std::string &fullName) noexcept;
  // True while a command given -quiet runs.
  static bool isQuietMode();
  static void setQuietMode(bool quiet);

  // Inspection, for tools and tests.
  static bool isRegistered(Tcl_Interp *interp, const std::string &fullName);
  static std::vector<std::string> registeredNames(Tcl_Interp *interp);
  // Every unregisterFactory call of the process, in order.
  static const std::vector<std::string> &unregisterLog();
};

class taskmgr {
public:
  // True when this process already holds the command's help record, that
  // is when the name was registered before the current registration.
  static bool isTaskDescriptionLoaded(const std::string &fullName);
};

} // namespace tcltasks
} // namespace brx
