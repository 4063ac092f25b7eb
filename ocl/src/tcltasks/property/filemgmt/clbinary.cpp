// OpenCL binary and compute-unit properties: their names, the binary's
// region and the compute unit's debug setting.
#include "../HCPPiPropertyFrame.h"
#include "../HCPPiPropertyInit.h"

#include "HATAttrUtils.h"
#include "HPIClBinary.h"
#include "HPIComputeUnit.h"
#include "HPIProject.h"

#include <string>
#include <vector>

using namespace HCPPiPropertyFrame;
using brx::tcltasks::tclany;

namespace {

namespace region {
// Defines the Tcl-visible properties of OpenCL binaries and their compute units. Each init
// function obtains the object table of its type and adds specs to it, binding getters and, for
// region and debug, a setter factory. Reads cast the held object and pass its string to
// giveResult; writes cast the whole collection and then change the objects that differ. The two
// setters persist differently: region saves the solution at once, while debug only marks it dirty.
class setter : public PlainSetter {
public:
  int set(Tcl_Interp *, const HCPProperty::ObjectCollection &objects, const std::string &,
          const HATAttr &value) override {
    mValue = HATAttrUtils::getStringValue(value, 0);
    // All objects are cast before the first write, so one of a wrong type throws while every
    // binary still has its old region.
    mBinaries = castAll<HPIClBinary *>(objects);
    // Setting the region a binary already has writes nothing.
    for (HPIClBinary *binary : mBinaries)
      if (binary->getRegion() != mValue)
        binary->setRegion(mValue);
    // One save covers the whole collection, and it runs even when nothing differed: regions A, B,
    // A set to B give two writes and one save.
    saveCurrentSolution();
    return 0;
  }

private:
  std::string mValue;
  std::vector<HPIClBinary *> mBinaries;
};
} // namespace region

namespace debug {
// Writes the value and marks the solution changed; the next save keeps it.
class setter : public PlainSetter {
public:
  int set(Tcl_Interp *, const HCPProperty::ObjectCollection &objects, const std::string &,
          const HATAttr &value) override {
    // Fetched before any unit is touched, since the loop needs it to record the change.
    HPIProject *current = HPIProjUtils::getCurrentProjectOrError();
    mValue = HATAttrUtils::getStringValue(value, 0);
    const std::vector<HPIComputeUnit *> units = castAll<HPIComputeUnit *>(objects);
    for (HPIComputeUnit *unit : units) {
      // A unit that already has the value is passed over, so setting the same value again does not
      // mark the solution dirty.
      if (unit->getDebug() == mValue)
        continue;
      unit->setDebug(mValue);
      current->setDirty(true);
    }
    return 0;
  }

private:
  std::string mValue;
};
} // namespace debug

bool getBinaryName(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  return giveResult(interp, objectCast<HPIClBinary *>(object)->getName(), value);
}
bool getRegion(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  return giveResult(interp, objectCast<HPIClBinary *>(object)->getRegion(), value);
}
bool getUnitName(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  return giveResult(interp, objectCast<HPIComputeUnit *>(object)->getName(), value);
}
bool getUnitDebug(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  return giveResult(interp, objectCast<HPIComputeUnit *>(object)->getDebug(), value);
}

} // namespace

void HCPPiPropertyInit::clbinary::init() {
  HCPProperty::ObjectInfo info = registerObjectType<HPIClBinary *>();

  HCPProperty::Spec spec = info.createSpec("name");
  spec.setGetFcn(getBinaryName);
  spec.getAttrSpec().setAttrType(HATAttrTypes::AT_String);
  // The name has a getter and no setter, and is marked read-only to match.
  spec.getAttrSpec().setReadOnly(true);

  spec = info.createSpec("region");
  spec.setGetFcn(getRegion);
  spec.setSetterFcn(factory<region::setter>());
  spec.getAttrSpec().setAttrType(HATAttrTypes::AT_String);
}

void HCPPiPropertyInit::compute_unit::init() {
  HCPProperty::ObjectInfo info = registerObjectType<HPIComputeUnit *>();

  HCPProperty::Spec spec = info.createSpec("name");
  spec.setGetFcn(getUnitName);
  spec.getAttrSpec().setAttrType(HATAttrTypes::AT_String);
  spec.getAttrSpec().setReadOnly(true);

  spec = info.createSpec("debug");
  spec.setGetFcn(getUnitDebug);
  spec.setSetterFcn(factory<debug::setter>());
  spec.getAttrSpec().setAttrType(HATAttrTypes::AT_String);
}
