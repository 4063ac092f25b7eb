#include "task_manager.h"

#include "ComMsgMgr.h"
#include "HDGUIStatus.h"
#include "HTCErrors.h"
#include "native_cache.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace brx {
namespace tcltasks {

// No one cancels a command of the shell, so one status serves every task.
HDGUIStatus &HTCGuiStatusAccess::getGuiStatus() const {
  static HDGUIStatus status;
  return status;
}

namespace {

struct Command {
  boost::shared_ptr<ifactory> factory;
  std::string name;
  Tcl_Interp *interp;
  Tcl_Command token;
  int running = 0;      // calls of this command under way
  bool deleted = false; // Tcl deleted it while a call ran
};

struct Registry {
  // Live commands, in registration order.
  std::vector<Command *> commands;
  std::map<std::string, int> registrations;
  std::vector<std::string> unregistered;
  bool quiet = false;
};

// Never destroyed: Tcl may delete commands after static destructors ran.
Registry &registry() {
  static Registry *r = new Registry;
  return *r;
}

// Quiet mode and message quietness of one call, restored on every path.
class CallScope {
public:
  CallScope() : quiet_(registry().quiet), msgQuiet_(ComMsgMgr::isTclQuiet()) { registry().quiet = false; }
  ~CallScope() {
    registry().quiet = quiet_;
    if (msgQuiet_)
      ComMsgMgr::setTclQuiet();
    else
      ComMsgMgr::resetTclQuiet();
  }

private:
  bool quiet_;
  bool msgQuiet_;
};

bool asksForHelp(int objc, Tcl_Obj *const objv[]) {
  for (int i = 1; i < objc; ++i) {
    if (!may_start_with_dash(objv[i]))
      continue;
    int length = 0;
    const char *text = Tcl_GetStringFromObj(objv[i], &length);
    if (length == 5 && std::memcmp(text, "-help", 5) == 0)
      return true;
  }
  return false;
}

void setError(Tcl_Interp *interp, const char *text) { Tcl_SetObjResult(interp, Tcl_NewStringObj(text, -1)); }

// How many command calls are running; a command may call others.
int &callDepth() {
  static int depth = 0;
  return depth;
}

struct DepthScope {
  DepthScope() { ++callDepth(); }
  ~DepthScope() { --callDepth(); }
};

// Keeps a command's record, and with it its factory, while a call of it
// runs, even when the call deletes the command (deleteProc then leaves the
// record to the last call).
class RunningScope {
public:
  explicit RunningScope(Command &cmd) : cmd_(cmd) { ++cmd_.running; }
  ~RunningScope() {
    if (--cmd_.running == 0 && cmd_.deleted)
      delete &cmd_;
  }
  RunningScope(const RunningScope &) = delete;
  RunningScope &operator=(const RunningScope &) = delete;

private:
  Command &cmd_;
};

int commandProc(ClientData data, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  auto *cmd = static_cast<Command *>(data);
  RunningScope running(*cmd);
  ifactory &factory = *cmd->factory;
  // The command's name is read only when the call fails.
  auto name = [&factory] { return std::string(factory.full_name()); };
  try {
    // Before an outermost call nothing converted is in flight: the Tcl
    // objects only the native caches still hold can go.
    if (callDepth() == 0)
      native_cache_base::release_unused_step();
    DepthScope depth;
    CallScope scope;
    return factory.call(interp, objc, objv);
  } catch (const std::exception &e) {
    setError(interp, e.what());
  } catch (...) {
    setError(interp, ("Command '" + name() + "' failed with an unknown error.").c_str());
  }
  return TCL_ERROR;
}

void deleteProc(ClientData data) {
  auto *cmd = static_cast<Command *>(data);
  auto &cmds = registry().commands;
  cmds.erase(std::remove(cmds.begin(), cmds.end(), cmd), cmds.end());
  if (cmd->running > 0)
    cmd->deleted = true; // the last call running deletes it
  else
    delete cmd;
}

void ensureNamespaces(Tcl_Interp *interp, const std::string &qualified) {
  std::string::size_type pos = 2;
  while ((pos = qualified.find("::", pos)) != std::string::npos) {
    std::string ns = qualified.substr(0, pos);
    if (!Tcl_FindNamespace(interp, ns.c_str(), nullptr, 0) &&
        !Tcl_CreateNamespace(interp, ns.c_str(), nullptr, nullptr))
      throw HTCErrors::error("Cannot create namespace '" + ns + "'.");
    pos += 2;
  }
}

std::string qualify(const std::string &name) { return name.compare(0, 2, "::") == 0 ? name : "::" + name; }

} // namespace

int ifactory::call(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  boost::shared_ptr<itask> task = create();
  if (!task)
    throw HTCErrors::error("Command '" + std::string(full_name()) + "' could not create its task.");
  return run_task(*task, interp, objc, objv);
}

int run_task(itask &task, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  Tcl_ResetResult(interp);
  if (asksForHelp(objc, objv)) {
    std::string text = task.help(interp, "");
    if (Tcl_Channel out = Tcl_GetStdChannel(TCL_STDOUT)) {
      Tcl_WriteChars(out, text.data(), static_cast<int>(text.size()));
      Tcl_Flush(out);
    }
    Tcl_ResetResult(interp);
    return TCL_OK;
  }
  return task.run(interp, objc, objv);
}

void task_manager::registerFactory(Tcl_Interp *interp, const boost::shared_ptr<ifactory> &factory) {
  if (!interp || !factory)
    throw HTCErrors::error("registerFactory needs an interpreter and a factory.");
  const std::string name = factory->full_name();
  if (name.empty())
    throw HTCErrors::error("A factory without a command name cannot be registered.");
  const std::string qualified = qualify(name);
  ensureNamespaces(interp, qualified);
  // Replace our own command of that name, never a command the user made.
  Tcl_CmdInfo info;
  if (Tcl_GetCommandInfo(interp, qualified.c_str(), &info) && info.objProc != commandProc)
    throw HTCErrors::error("Cannot register '" + name + "': a command of that name already exists.");
  auto *cmd = new Command{factory, name, interp, nullptr};
  // Replacing an existing command runs its delete procedure first.
  cmd->token = Tcl_CreateObjCommand(interp, qualified.c_str(), commandProc, cmd, deleteProc);
  if (!cmd->token) {
    delete cmd;
    throw HTCErrors::error("Cannot create command '" + name + "'.");
  }
  registry().commands.push_back(cmd);
  ++registry().registrations[name];
  ComMsgMgr::attachTcl();
}

void task_manager::unregisterFactory(const std::string &fullName) noexcept {
  try {
    Registry &r = registry();
    r.unregistered.push_back(fullName);
    std::vector<Command *> doomed;
    for (Command *c : r.commands)
      if (c->name == fullName)
        doomed.push_back(c);
    for (Command *c : doomed) {
      if (!Tcl_InterpDeleted(c->interp)) {
        Tcl_DeleteCommandFromToken(c->interp, c->token); // runs deleteProc
      } else {
        deleteProc(c);
      }
    }
  } catch (...) {
    // Unregistering runs from exit handlers; nothing may escape.
  }
}

bool task_manager::isQuietMode() { return registry().quiet; }

void task_manager::setQuietMode(bool quiet) {
  registry().quiet = quiet;
  if (quiet)
    ComMsgMgr::setTclQuiet();
}

bool task_manager::isRegistered(Tcl_Interp *interp, const std::string &fullName) {
  for (const Command *c : registry().commands)
    if (c->interp == interp && c->name == fullName)
      return true;
  return false;
}

std::vector<std::string> task_manager::registeredNames(Tcl_Interp *interp) {
  std::vector<std::string> out;
  for (const Command *c : registry().commands)
    if (c->interp == interp)
      out.push_back(c->name);
  return out;
}

const std::vector<std::string> &task_manager::unregisterLog() { return registry().unregistered; }

bool taskmgr::isTaskDescriptionLoaded(const std::string &fullName) {
  auto it = registry().registrations.find(fullName);
  return it != registry().registrations.end() && it->second > 1;
}

} // namespace tcltasks
} // namespace brx
