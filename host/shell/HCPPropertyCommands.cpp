/*
 * Implements the Tcl commands that read, set, reset and list object properties, and the undo and
 * redo of the last change. A command first answers a help request, then strips leading -quiet
 * words, checks the word count and runs its body in guarded, which turns exceptions into Tcl
 * errors. The body converts a word to objects, finds the table of their common type and looks the
 * property up in it. A change is checked against the property and its objects before a setter is
 * made. The setter that succeeded goes into one process-wide slot, which undo and redo use while
 * the solution generation is unchanged.
 */
#include "HCPPropertyCommands.h"

#include "ComMsgMgr.h"
#include "HCPProperty.h"
#include "HCPPropertyObjects.h"
#include "HCPShellUsage.h"
#include "HPIProjectMgr.h"
#include "HTCErrors.h"
#include "HTCTclEncoding.h"
#include "tcl_collection.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

using brx::tcltasks::tclany;
using Objects = std::vector<tclany>;

// The setter of the last property change, for undo and redo, with the
// solution generation it was made in.
struct LastChange {
  std::unique_ptr<HCPProperty::Setter> setter;
  // Compared with the current generation before undo or redo, because the setter's objects belong
  // to the solution that was open at the change.
  unsigned long generation = 0;
};

// Never destroyed: the setter's code lives in a library that may be gone
// by the time static destructors run.
LastChange &lastChange() {
  static auto *change = new LastChange;
  return *change;
}

unsigned long generation() { return HPIProjectMgr::getGlobalMgr()->getGeneration(); }

// Message quietness of one call, restored on every path.
class QuietScope {
public:
  // The earlier state is read by the initialiser, before the body can switch it. Without quiet the
  // state is left alone, so quietness set by an outer caller still holds inside.
  explicit QuietScope(bool quiet) : mWasQuiet(ComMsgMgr::isTclQuiet()) {
    if (quiet)
      ComMsgMgr::setTclQuiet();
  }
  ~QuietScope() {
    if (mWasQuiet)
      ComMsgMgr::setTclQuiet();
    else
      ComMsgMgr::resetTclQuiet();
  }

private:
  bool mWasQuiet;
};

// The command's words after its name, without the leading -quiet words.
struct Words {
  std::vector<Tcl_Obj *> args;
  bool quiet = false;
};

// Only surplus leading words can be options. With wanted 3, "set_property -quiet a b c" has four
// words, so the first is taken as the option and three remain. "set_property -quiet v objs" has
// just three, so "-quiet" is the property name. The count itself is not checked here; wrongArgs
// does that on the result.
Words splitWords(int objc, Tcl_Obj *const objv[], std::size_t wanted) {
  Words words;
  int first = 1;
  // A -quiet beyond the arguments the command takes is the option; a value
  // that happens to read "-quiet" stays a value.
  while (first<objc &&static_cast<std::size_t>(objc - first)> wanted &&
         std::string(Tcl_GetString(objv[first])) == "-quiet") {
    words.quiet = true;
    ++first;
  }
  words.args.assign(objv + first, objv + objc);
  return words;
}

std::string text(Tcl_Obj *obj) { return brx::tcltasks::detail::tclobj_to_string(obj); }

// The objects of a command's word; a refused one is named with the property.
Objects objectsFor(Tcl_Interp *interp, Tcl_Obj *word, const std::string &verb, const std::string &name) {
  // fromTcl knows nothing of the property, so its message is wrapped to say which command step and
  // property failed.
  try {
    return HCPPropertyObjects::fromTcl(interp, word);
  } catch (const std::exception &e) {
    throw HTCErrors::error("Cannot " + verb + " property '" + name + "': " + e.what());
  }
}

// The table shared by all objects; objects of different types are refused.
HCPProperty::ObjectInfo tableOf(const Objects &objects, const std::string &name) {
  // Must come first: the checks below take the type from front(), which an empty list does not
  // have.
  if (objects.empty())
    throw HTCErrors::error("No object was given for property '" + name + "'.");
  for (const tclany &object : objects)
    if (object.type() != objects.front().type())
      throw HTCErrors::error("Objects " + HCPPropertyObjects::describe(objects) +
                             " are of different types; property '" + name +
                             "' is set on objects of one type at a time.");
  HCPProperty::ObjectInfo info = HCPProperty::getObjectInfo(objects.front().type());
  if (!info)
    throw HTCErrors::error("Object " + HCPPropertyObjects::describe(objects) + " has no property '" + name + "'.");
  return info;
}

HCPProperty::Spec specOf(const HCPProperty::ObjectInfo &info, const Objects &objects, const std::string &name) {
  // Asked for without orError, so a missing property gives an empty handle and the message here
  // can name the objects.
  HCPProperty::Spec spec = info.getSpec(name, false);
  if (!spec)
    throw HTCErrors::error("Object " + HCPPropertyObjects::describe(objects) + " has no property '" + name + "'.");
  // One object the validator refuses stops the whole command, so a set never reaches only part of
  // its objects for this reason.
  for (const tclany &object : objects)
    if (!spec.isValid(object))
      throw HTCErrors::error("Property '" + name + "' does not apply to '" + object.to_string() + "'.");
  return spec;
}

// Checks everything a change needs before any setter runs.
HCPProperty::Spec settableSpec(const Objects &objects, const std::string &name) {
  // The order gives the most basic error first: no objects or mixed types, then an unknown or
  // inapplicable property, then a read-only one. Either the read-only flag or a missing setter
  // factory makes a property read-only.
  HCPProperty::Spec spec = specOf(tableOf(objects, name), objects, name);
  if (spec.getAttrSpec().isReadOnly() || spec.getSetterFcn().empty())
    throw HTCErrors::error("Property '" + name + "' of " + HCPPropertyObjects::describe(objects) + " is read-only.");
  return spec;
}

// The value a reset writes: the default, or what a new object has.
HATAttr resetValue(const HATAttrSpec &attr) {
  // A bool or int without a default gets the text "0". Other types without one keep what a newly
  // constructed HATAttr of that type holds.
  HATAttr value(attr.getAttrType());
  if (attr.hasDefault())
    value.setStringVal(attr.getDefaultText());
  else if (attr.getAttrType() == HATAttrTypes::AT_Bool || attr.getAttrType() == HATAttrTypes::AT_Int)
    value.setStringVal("0");
  return value;
}

// Runs one change; the setter is kept for undo and redo once it succeeded.
void change(Tcl_Interp *interp, const std::string &verb, const std::string &name, const Objects &objects,
            const HCPProperty::Spec &spec, const HATAttr *value) {
  // The first call fetches the factory, the second runs it. Each change needs a setter of its own,
  // since one serves a single set or reset and then holds what undo and redo need.
  std::unique_ptr<HCPProperty::Setter> setter = spec.getSetterFcn()();
  if (!setter)
    throw HTCErrors::error("Property '" + name + "' has no setter.");
  const HCPProperty::ObjectCollection collection = HCPPropertyObjects::toCollection(objects);
  try {
    // A null value selects the reset; the value it writes is made from the attribute description.
    if (value)
      setter->set(interp, collection, name, *value);
    else
      setter->reset(collection, name, resetValue(spec.getAttrSpec()));
    // Inside the try, so an exception from finish() also counts as a failed change and the setter
    // is not kept.
    setter->finish();
  } catch (const std::exception &e) {
    throw HTCErrors::error("Cannot " + verb + " property '" + name + "' of " + HCPPropertyObjects::describe(objects) +
                           ": " + e.what());
  }
  // Reached only after success: a failed change leaves the previous one available to undo. The
  // move destroys the setter kept before, so undo reaches back one change and no further.
  lastChange().setter = std::move(setter);
  lastChange().generation = generation();
}

// Runs body with the Tcl boundary's error handling.
template <class Body> int guarded(Tcl_Interp *interp, const char *command, Body body) {
  // Tcl calls the commands through C function pointers, so no C++ exception may leave here; the
  // last handler catches those not derived from std::exception. The result is cleared first so
  // that text from an earlier command cannot pass for this one's.
  try {
    Tcl_ResetResult(interp);
    body();
    return TCL_OK;
  } catch (const std::exception &e) {
    Tcl_SetObjResult(interp, brx::tcltasks::detail::string_to_tclobj(e.what()));
  } catch (...) {
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("%s failed with an unknown error.", command));
  }
  return TCL_ERROR;
}

bool wrongArgs(Tcl_Interp *interp, Tcl_Obj *const objv[], const Words &words, std::size_t wanted, const char *usage) {
  // Returns true when the count is wrong, with the usage message already left as the interpreter's
  // result. The 1 passed to Tcl keeps the command's own name in that message, as in "get_property
  // ?-quiet? name object".
  if (words.args.size() == wanted)
    return false;
  Tcl_WrongNumArgs(interp, 1, objv, usage);
  return true;
}

// The word that names the objects of a change.
std::pair<std::string, std::string> objectsWord() {
  return {"<objects>", "Objects of one type as the korvane commands return them: an object, a list of objects or a "
                       "collection"};
}

const HCPShellUsage &getPropertyUsage() {
  // Built on the first call and kept for the life of the process, so the returned reference stays
  // valid.
  static const HCPShellUsage usage{"get_property",
                                   "Get a property of an object",
                                   "[-quiet] <name> <object>",
                                   "the property's value",
                                   {quietWord(),
                                    {"<name>", "Property name; list_property shows the visible ones"},
                                    {"<object>", "One object as a korvane command returns it, or a list or "
                                                 "collection holding one"}}};
  return usage;
}

const HCPShellUsage &setPropertyUsage() {
  static const HCPShellUsage usage{"set_property",
                                   "Set a property of objects",
                                   "[-quiet] <name> <value> <objects>",
                                   "nothing",
                                   {quietWord(),
                                    {"<name>", "Property name; hidden ones, such as a solution's dsas, are set too"},
                                    {"<value>", "The new value, as text"},
                                    objectsWord()}};
  return usage;
}

const HCPShellUsage &resetPropertyUsage() {
  static const HCPShellUsage usage{"reset_property",
                                   "Reset a property of objects to its default",
                                   "[-quiet] <name> <objects>",
                                   "nothing",
                                   {quietWord(), {"<name>", "Property name"}, objectsWord()}};
  return usage;
}

const HCPShellUsage &listPropertyUsage() {
  static const HCPShellUsage usage{"list_property",
                                   "List the visible properties of an object",
                                   "[-quiet] <object>",
                                   "list of property names; hidden properties are left out",
                                   {quietWord(), {"<object>", "One object as a korvane command returns it"}}};
  return usage;
}

const HCPShellUsage &undoUsage() {
  static const HCPShellUsage usage{
      "undo", "Undo the last property change of the open solution", "[-quiet]", "nothing", {quietWord()}};
  return usage;
}

const HCPShellUsage &redoUsage() {
  static const HCPShellUsage usage{"redo",
                                   "Make the last property change of the open solution again after undo",
                                   "[-quiet]",
                                   "nothing",
                                   {quietWord()}};
  return usage;
}

// get_property ?-quiet? NAME OBJECT
int getPropertyCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  // Help is answered before the words are counted, since a help request need not have the count
  // the command wants.
  if (getPropertyUsage().answersHelp(interp, objc, objv))
    return TCL_OK;
  const Words words = splitWords(objc, objv, 2);
  if (wrongArgs(interp, objv, words, 2, "?-quiet? name object"))
    return TCL_ERROR;
  return guarded(interp, "get_property", [&] {
    QuietScope quiet(words.quiet);
    const std::string name = text(words.args[0]);
    const Objects objects = objectsFor(interp, words.args[1], "read", name);
    // Only a surplus is refused here; an empty list is refused by tableOf, before front() is used
    // below.
    if (objects.size() > 1)
      throw HTCErrors::error("get_property reads one object; " + std::to_string(objects.size()) + " were given (" +
                             HCPPropertyObjects::describe(objects) + ").");
    HCPProperty::Spec spec = specOf(tableOf(objects, name), objects, name);
    // The holder is given the property's own type before the getter fills it. It is not read
    // afterwards: the command's result is whatever the getter leaves in the interpreter, which
    // guarded has cleared.
    HATAttrAny value(spec.getAttrSpec().getAttrType());
    try {
      spec.getGetFcn()(interp, objects.front(), name, value);
    } catch (const std::exception &e) {
      throw HTCErrors::error("Cannot read property '" + name + "' of " + HCPPropertyObjects::describe(objects) + ": " +
                             e.what());
    }
  });
}

// set_property ?-quiet? NAME VALUE OBJECTS
int setPropertyCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  if (setPropertyUsage().answersHelp(interp, objc, objv))
    return TCL_OK;
  const Words words = splitWords(objc, objv, 3);
  if (wrongArgs(interp, objv, words, 3, "?-quiet? name value objects"))
    return TCL_ERROR;
  return guarded(interp, "set_property", [&] {
    QuietScope quiet(words.quiet);
    const std::string name = text(words.args[0]);
    const Objects objects = objectsFor(interp, words.args[2], "set", name);
    // The property is looked up before the value word is used, because its attribute type decides
    // how the text is taken.
    HCPProperty::Spec spec = settableSpec(objects, name);
    HATAttr value(spec.getAttrSpec().getAttrType());
    value.setStringVal(text(words.args[1]));
    change(interp, "set", name, objects, spec, &value);
    // The setter was handed the interpreter and may have left a result; the command is documented
    // to return nothing.
    Tcl_ResetResult(interp);
  });
}

// reset_property ?-quiet? NAME OBJECTS
int resetPropertyCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  if (resetPropertyUsage().answersHelp(interp, objc, objv))
    return TCL_OK;
  const Words words = splitWords(objc, objv, 2);
  if (wrongArgs(interp, objv, words, 2, "?-quiet? name objects"))
    return TCL_ERROR;
  return guarded(interp, "reset_property", [&] {
    QuietScope quiet(words.quiet);
    const std::string name = text(words.args[0]);
    const Objects objects = objectsFor(interp, words.args[1], "reset", name);
    // settableSpec is an argument, so its checks finish before change() begins. The null value
    // asks for the reset.
    change(interp, "reset", name, objects, settableSpec(objects, name), nullptr);
    Tcl_ResetResult(interp);
  });
}

// list_property ?-quiet? OBJECT
int listPropertyCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  if (listPropertyUsage().answersHelp(interp, objc, objv))
    return TCL_OK;
  const Words words = splitWords(objc, objv, 1);
  if (wrongArgs(interp, objv, words, 1, "?-quiet? object"))
    return TCL_ERROR;
  return guarded(interp, "list_property", [&] {
    QuietScope quiet(words.quiet);
    // Called directly, not through objectsFor, because there is no property name to put in an
    // error.
    const Objects objects = HCPPropertyObjects::fromTcl(interp, words.args[0]);
    if (objects.size() != 1)
      throw HTCErrors::error("list_property lists the properties of one object; " + std::to_string(objects.size()) +
                             " were given.");
    std::vector<std::string> names;
    // A type without a table gives an empty list, not an error as in get_property.
    if (HCPProperty::ObjectInfo info = HCPProperty::getObjectInfo(objects.front().type())) {
      for (const HCPProperty::Spec &spec : info.getSpecs()) {
        // A validator may change the visibility, so it runs first.
        if (spec.isValid(objects.front()) && spec.getAttrSpec().isVisible())
          names.push_back(spec.getName());
      }
      if (info.getSortProperties())
        std::sort(names.begin(), names.end());
    }
    // A new object has no references yet; setting it as the result below gives the interpreter its
    // hold on it.
    Tcl_Obj *list = Tcl_NewListObj(0, nullptr);
    for (const std::string &name : names)
      Tcl_ListObjAppendElement(nullptr, list, brx::tcltasks::detail::string_to_tclobj(name));
    Tcl_SetObjResult(interp, list);
  });
}

// undo and redo: the last property change's setter replays its records.
template <bool Undo> int undoRedoCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
  // Undo is fixed at compile time, so each instantiation is a plain function that can be
  // registered as its own command.
  if ((Undo ? undoUsage() : redoUsage()).answersHelp(interp, objc, objv))
    return TCL_OK;
  // No arguments are wanted, so each leading -quiet is an option and any other word is a count
  // error.
  const Words words = splitWords(objc, objv, 0);
  if (wrongArgs(interp, objv, words, 0, "?-quiet?"))
    return TCL_ERROR;
  return guarded(interp, Undo ? "undo" : "redo", [&] {
    QuietScope quiet(words.quiet);
    LastChange &last = lastChange();
    if (!last.setter)
      throw HTCErrors::error(Undo ? "There is no property change to undo." : "There is no property change to redo.");
    if (last.generation != generation())
      throw HTCErrors::error("The solution of the last property change is no longer open.");
    // The setter stays in its slot after either call, so a redo can follow an undo on the same
    // records.
    if (Undo)
      last.setter->undo();
    else
      last.setter->redo();
  });
}

} // namespace

void HCPPropertyCommands::install(Tcl_Interp *interp) {
  // No client data or delete callback is needed: the commands share no state but the last change,
  // which outlives the interpreter.
  Tcl_CreateObjCommand(interp, "get_property", getPropertyCmd, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "set_property", setPropertyCmd, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "reset_property", resetPropertyCmd, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "list_property", listPropertyCmd, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "undo", undoRedoCmd<true>, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "redo", undoRedoCmd<false>, nullptr, nullptr);
}
