// Kernel properties: name, compiler flags, memory port data width, the
// max-memory-ports switch and the profile type. Every setter writes each
// kernel of its collection and then saves the current solution.
#include "../HCPPiPropertyFrame.h"
#include "../HCPPiPropertyInit.h"

#include "HATAttrUtils.h"
#include "HPIKernel.h"
#include "HPIKernelTypes.h"
#include "HTCErrors.h"
#include "HUTConvert.h"

#include <string>
#include <vector>

using namespace HCPPiPropertyFrame;
using brx::tcltasks::tclany;

namespace {

// Names the source when max_memory_ports sends its warning through sendMsg.
const char *const kSource = "ocl/src/tcltasks/property/filemgmt/kernel";

// A text property of kernels, read and written through the model's pair.
template <const std::string &(HPIKernel::*Get)() const, void (HPIKernel::*Set)(const std::string &), bool NeedsSolution>
class TextSetter : public PlainSetter {
public:
  // Shared body of kernel_flags and memory_port_data_width. The model's getter and setter are
  // template arguments, so both properties follow the same steps: read the text, cast the
  // collection, write the kernels that differ, save once at the end.
  int set(Tcl_Interp *, const HCPProperty::ObjectCollection &objects, const std::string &,
          const HATAttr &value) override {
    // The returned solution is not used; the call is there for its error when no solution is
    // current. It comes first so that such a failure leaves the kernels untouched. kernel_flags
    // asks for this check, memory_port_data_width does not.
    if (NeedsSolution)
      HPIProjUtils::getCurrentProjectOrError();
    mValue = HATAttrUtils::getStringValue(value, 0);
    // The whole collection is cast before the first kernel is written. The pointers are borrowed
    // from the model, and this setter never deletes them.
    mKernels = castAll<HPIKernel *>(objects);
    for (HPIKernel *kernel : mKernels)
      if ((kernel->*Get)() != mValue)
        (kernel->*Set)(mValue);
    // One save after the loop covers all the kernels. It runs even when each kernel already had
    // the value.
    saveCurrentSolution();
    return 0;
  }

private:
  std::vector<HPIKernel *> mKernels;
  std::string mValue;
};

namespace kernel_flags {
using setter = TextSetter<&HPIKernel::getFlags, &HPIKernel::setFlags, true>;
}
namespace memory_port_data_width {
using setter = TextSetter<&HPIKernel::getMemPortDataWidth, &HPIKernel::setMemPortDataWidth, false>;
}

namespace max_memory_ports {
// Has its own class because it converts the text to a bool and may warn, which the text template
// does not do.
class setter : public PlainSetter {
public:
  int set(Tcl_Interp *, const HCPProperty::ObjectCollection &objects, const std::string &,
          const HATAttr &value) override {
    mValue = HUTConvert::toBool(HATAttrUtils::getStringValue(value, 0));
    mKernels = castAll<HPIKernel *>(objects);
    for (HPIKernel *kernel : mKernels) {
      // A kernel that already has the value is passed over completely, so setting the same value
      // twice warns at most the first time.
      if (kernel->getMaxMemPorts() == mValue)
        continue;
      kernel->setMaxMemPorts(mValue);
      // The warning does not stop the change: a kernel of another type than KT_CLC has already
      // been given the value and is only reported by name. The loop then goes on with the next
      // kernel.
      if (kernel->getKernelType() != HPIKernel::KT_CLC)
        ComMsgMgr::sendMsg(kSource, 365, "vexa", ComMsgMgr::Warning, "@60-382@%s", {kernel->getName()});
    }
    saveCurrentSolution();
    return 0;
  }

private:
  std::vector<HPIKernel *> mKernels;
  bool mValue = false;
};
} // namespace max_memory_ports

namespace profile_type {
class setter : public PlainSetter {
public:
  // Turns the text into a profiler type first and refuses it if unknown, so a bad text throws
  // before any kernel is changed or the solution saved.
  int set(Tcl_Interp *, const HCPProperty::ObjectCollection &objects, const std::string &,
          const HATAttr &value) override {
    const std::string text = HATAttrUtils::getStringValue(value, 0);
    mValue = HPIKernelTypes::getProfilerType(text);
    if (mValue == HPIKernelTypes::PT_Unknown)
      throw HTCErrors::command_failed("Unknown kernel profile type : " + text);
    mKernels = castAll<HPIKernel *>(objects);
    for (HPIKernel *kernel : mKernels)
      if (kernel->getProfileType() != mValue)
        kernel->setProfileType(mValue);
    saveCurrentSolution();
    return 0;
  }

private:
  std::vector<HPIKernel *> mKernels;
  // Starts as PT_Unknown, the value that set() refuses, so the initial state can never be mistaken
  // for a chosen type.
  HPIKernelTypes::ProfilerType mValue = HPIKernelTypes::PT_Unknown;
};
} // namespace profile_type

bool getName(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  return giveResult(interp, objectCast<HPIKernel *>(object)->getName(), value);
}
bool getFlags(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  return giveResult(interp, objectCast<HPIKernel *>(object)->getFlags(), value);
}
bool getMemPortDataWidth(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  return giveResult(interp, objectCast<HPIKernel *>(object)->getMemPortDataWidth(), value);
}
bool getMaxMemPorts(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  return giveResult(interp, objectCast<HPIKernel *>(object)->getMaxMemPorts(), value);
}
bool getProfileType(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  // The model keeps an enum value. It is turned back into text here, the reverse of the
  // getProfilerType call in the setter.
  return giveResult(interp, HPIKernelTypes::getProfilerTypeAsStr(objectCast<HPIKernel *>(object)->getProfileType()),
                    value);
}
// Validity callback of max_memory_ports. It ignores both the object and the property name, so the
// property counts as valid for kernels of any type, including those the setter warns about.
bool appliesToEvery(const tclany &, const std::string &) { return true; }

} // namespace

void HCPPiPropertyInit::kernel::init() {
  // Ties the properties below to HPIKernel pointers, the type to which the getters and setters
  // cast their objects.
  HCPProperty::ObjectInfo info = registerObjectType<HPIKernel *>();

  // The variable spec is reused: the calls up to the next createSpec belong to the property named
  // here. A call moved past that line would configure another property.
  HCPProperty::Spec spec = info.createSpec("name");
  spec.setGetFcn(getName);
  spec.getAttrSpec().setAttrType(HATAttrTypes::AT_String);
  spec.getAttrSpec().setReadOnly(true);

  spec = info.createSpec("kernel_flags");
  spec.setGetFcn(getFlags);
  spec.setSetterFcn(factory<kernel_flags::setter>());
  spec.getAttrSpec().setAttrType(HATAttrTypes::AT_String);

  spec = info.createSpec("memory_port_data_width");
  spec.setGetFcn(getMemPortDataWidth);
  spec.setSetterFcn(factory<memory_port_data_width::setter>());
  spec.getAttrSpec().setAttrType(HATAttrTypes::AT_String);

  spec = info.createSpec("max_memory_ports");
  spec.setGetFcn(getMaxMemPorts);
  spec.setSetterFcn(factory<max_memory_ports::setter>());
  spec.setIsValidFcn(appliesToEvery);
  spec.getAttrSpec().setAttrType(HATAttrTypes::AT_Bool);
  spec.getAttrSpec().setBoolDefault(false);

  spec = info.createSpec("profile_type");
  spec.setGetFcn(getProfileType);
  spec.setSetterFcn(factory<profile_type::setter>());
  // Must be a reference, so that the enum entries and the default reach the property's own
  // attribute spec and not a copy.
  HATAttrSpec &attr = spec.getAttrSpec();
  attr.setAttrType(HATAttrTypes::AT_Enum);
  for (const char *entry : {"none", "stream", "pipe", "memory"})
    attr.addEnumRange(entry, "", "", false);
  // The default has to be one of the entries added in the loop above.
  attr.setEnumDefault("none");
}
