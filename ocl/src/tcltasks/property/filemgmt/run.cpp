// Run properties: where a run works, its flow, name, whether it is out of
// date, its parent, its source set and its status. All are read-only and
// listed in definition order.
#include "../HCPPiPropertyFrame.h"
#include "../HCPPiPropertyInit.h"

#include "HADAFileSet.h"
#include "HATAttrUtils.h"
#include "HAXPExpRunBase.h"
#include "HPIExpRun.h"
#include "HTCTaskHelpers.h"

#include <boost/any.hpp>

#include <memory>
#include <mutex>
#include <string>

using namespace HCPPiPropertyFrame;
using brx::tcltasks::tclany;

namespace {

// An empty object value reads as no run: the text getters give the empty
// text and needs_refresh false.
HPIExpRun *runOf(const tclany &object) { return objectCast<HPIExpRun *>(object); }

// getRunDir fills the string it is given. Without a run the string stays empty and still goes
// through exportPathForTcl, like a real path.
bool getDirectory(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  std::string dir;
  if (const HAXPExpRunBase *run = runOf(object))
    run->getRunDir(dir);
  return giveResult(interp, HTCTaskHelpers::exportPathForTcl(dir), value);
}

bool getFlow(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  std::string text;
  if (const HAXPExpRunBase *run = runOf(object)) {
    // Relies on a run having a strategy with a flow. Name and version are joined by one blank, so
    // "F" and "2" read as "F 2".
    const HAXPFlow *flow = run->getStrategy()->getFlow();
    text = flow->getName() + " " + flow->getVersion();
  }
  return giveResult(interp, text, value);
}

bool getName(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  const HAXPExpRunBase *run = runOf(object);
  return giveResult(interp, run ? run->getName() : std::string(), value);
}

// Reading this property does work on the model: it updates the run and refreshes its sources.
bool getNeedsRefresh(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  bool stale = false;
  if (HPIExpRun *run = runOf(object)) {
    HADAFileSet *srcSet = run->getExpInfo()->getSrcSet();
    // The update and the source refresh must come before isStale(), or the answer would rest on
    // what was known before this call. A run without a source set skips only the refresh.
    run->update();
    if (srcSet)
      srcSet->refreshSrcs();
    stale = run->getExpInfo()->isStale();
  }
  return giveResult(interp, stale, value);
}

// With several parents the last one is given.
bool getParent(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  std::string name;
  if (const HPIExpRun *run = runOf(object)) {
    // The caller owns the iterator, so the unique_ptr deletes it. Each pass overwrites the name,
    // and a run without parents leaves it empty.
    std::unique_ptr<HSTFwdIter<HPIExpRun *>> it(run->getExpInfo()->createParentRunsIter());
    while (it->more())
      name = static_cast<const HAXPExpRunBase *>(it->next())->getName();
  }
  return giveResult(interp, name, value);
}

// A run without a source set leaves the value and the result as they are.
bool getSrcSet(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  const HPIExpRun *run = runOf(object);
  HADAFileSet *srcSet = run ? run->getExpInfo()->getSrcSet() : nullptr;
  if (!srcSet)
    return true;
  // Fills the value by hand instead of through giveResult, because it carries both the set's name
  // as text and the pointer itself. The any holds exactly an HADAFileSet pointer, so it must be
  // read back as that type.
  HATAttrAny attr(HATAttrTypes::AT_String);
  attr.setStringVal(srcSet->getName());
  attr.setNative(boost::any(srcSet));
  value = attr;
  // Tcl receives the object and not the name. With no interpreter, or when the conversion gives
  // null, only the value is filled.
  if (interp)
    if (Tcl_Obj *obj = brx::tcltasks::detail::n2t<HADAFileSet *>(srcSet))
      Tcl_SetObjResult(interp, obj);
  return true;
}

bool getStatus(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  std::string status;
  if (HPIExpRun *run = runOf(object)) {
    run->update();
    // Must be a reference: the lock has to be taken on the mutex of the run's own record.
    HAXPRunStatus &record = static_cast<HAXPExpRunBase *>(run)->getStatus();
    // Held while the text is copied and released at the end of this block, so giveResult works on
    // the copy without the lock.
    std::lock_guard<std::mutex> lock(record.mutex);
    status = record.text;
  }
  return giveResult(interp, status, value);
}

// Takes no setter, unlike the helper of the same name for solutions, and marks each property
// read-only.
void defineText(HCPProperty::ObjectInfo &info, const char *name, HCPProperty::GetFcn getter) {
  HCPProperty::Spec spec = info.createSpec(name);
  spec.setGetFcn(getter);
  spec.getAttrSpec().setAttrType(HATAttrTypes::AT_String);
  spec.getAttrSpec().setReadOnly(true);
}

} // namespace

void HCPPiPropertyInit::run::init() {
  HCPProperty::ObjectInfo info = registerObjectType<HPIExpRun *>();
  // Keeps the listing in the order of the definitions below, so moving one of them changes what
  // users see.
  info.setSortProperties(false);

  defineText(info, "directory", getDirectory);
  defineText(info, "flow", getFlow);
  defineText(info, "name", getName);

  // Written out in full because defineText makes only text properties and this one is a bool.
  HCPProperty::Spec spec = info.createSpec("needs_refresh");
  spec.setGetFcn(getNeedsRefresh);
  spec.getAttrSpec().setAttrType(HATAttrTypes::AT_Bool);
  spec.getAttrSpec().setBoolDefault(false);
  spec.getAttrSpec().setReadOnly(true);

  defineText(info, "parent", getParent);
  defineText(info, "srcset", getSrcSet);
  defineText(info, "status", getStatus);
}
