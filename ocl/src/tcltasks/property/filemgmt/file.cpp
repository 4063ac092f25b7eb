// Source-file properties: the file's name, its file type and its library.
// The two settable ones keep undo and redo records and save nothing; the
// next save of the solution writes them.
#include "../HCPPiPropertyFrame.h"
#include "../HCPPiPropertyInit.h"
#include "string_prop_setter.h"

#include "HADAFileSet.h"
#include "HATAttrUtils.h"
#include "HDDASrcFile.h"
#include "HDDASrcFileType.h"
#include "HDDATypeMgr.h"
#include "HDDATypes.h"
#include "HDDAUtils.h"
#include "HPAParamMgr.h"
#include "HTCTaskHelpers.h"

#include <string>

using namespace HCPPiPropertyFrame;
using brx::tcltasks::tclany;

namespace {

// Defines the name, file type and library properties of source files. The init function binds each
// spec to a getter and, for the two settable ones, to a validity test and a setter factory. The
// setters pass the collection to setValues of their shared base and supply the hooks for current
// value, default, validation and writing to a file set. The validity tests also have a side
// effect: through validatedFile they update the visibility of the property's shared spec.
const char *const kSource = "ocl/src/tcltasks/property/filemgmt/file";

// The user-settable type with that pretty name; the message lines tell the
// value check from the write.
const HDDASrcFileType *settableType(const std::string &text, int unknownLine, int fixedLine) {
  const HDDASrcFileType *type = HDDATypeMgr::getGlobal()->getSFTForPrettyName(text);
  if (!type)
    throwMessage(kSource, unknownLine, "@60-701@%s", {text});
  if (!type->isUserSettable())
    throwMessage(kSource, fixedLine, "@60-700@%s", {text});
  return type;
}

namespace file_type {
class setter : public string_prop_setter {
public:
  int set(Tcl_Interp *, const HCPProperty::ObjectCollection &objects, const std::string &,
          const HATAttr &value) override {
    return setValues(objects, value);
  }
  std::string currentValue(HDDASrcFile *file) const override { return file->getFileType()->getPrettyName(); }
  // The default depends on the file's name, so files in one collection can have different
  // defaults.
  std::string defaultValue(HDDASrcFile *file) const override {
    return HDDATypeMgr::getGlobal()->getDefaultSFT(file->getName())->getPrettyName();
  }
  // Returns the type's own pretty name rather than the user's text; an unknown or non-settable
  // type throws here.
  std::string validateValue(const HATAttr &value) const override {
    return settableType(HATAttrUtils::getStringValue(value, 0), 341, 343)->getPrettyName();
  }
  // Only text is passed in, so the type is looked up and checked a second time, with other line
  // numbers in its messages.
  void applyToFileSet(HADAFileSet *set, const HSTVector<HDDASrcFile *> &files, const std::string &text) const override {
    set->setType(files, settableType(text, 351, 353));
  }
};
} // namespace file_type

namespace library {
class setter : public string_prop_setter {
public:
  int set(Tcl_Interp *, const HCPProperty::ObjectCollection &objects, const std::string &,
          const HATAttr &value) override {
    return setValues(objects, value);
  }
  std::string currentValue(HDDASrcFile *file) const override { return file->getLibrary(true); }
  std::string defaultValue(HDDASrcFile *) const override { return HDDATypeMgr::getGlobal()->getDefaultLibrary(); }
  // Any text is accepted as a library name, in contrast to the file type above.
  std::string validateValue(const HATAttr &value) const override { return HATAttrUtils::getStringValue(value, 0); }
  void applyToFileSet(HADAFileSet *set, const HSTVector<HDDASrcFile *> &files, const std::string &text) const override {
    set->setLibrary(files, text);
  }
};
} // namespace library

bool getName(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  return giveResult(interp, HTCTaskHelpers::exportPathForTcl(objectCast<HDDASrcFile *>(object)->getName()), value);
}

bool getFileType(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  // The property is declared as an enum, so its result goes through saveEnumResult instead of
  // giveResult.
  HCPProperty::Utils::saveEnumResult(interp, objectCast<HDDASrcFile *>(object)->getFileType()->getPrettyName(), value);
  return true;
}

bool getLibrary(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  return giveResult(interp, objectCast<HDDASrcFile *>(object)->getLibrary(true), value);
}

// The file, after RTL files have set the property's visibility; null for
// no file. The visibility is shared by all files: the last RTL file asked
// about decides it.
HDDASrcFile *validatedFile(const tclany &object, const std::string &name) {
  if (object.empty())
    return nullptr;
  HDDASrcFile *file = objectCast<HDDASrcFile *>(object);
  // Other files leave the visibility as it was.
  if (file && HDDAUtils::isRtlFile(file)) {
    HCPProperty::Spec spec = HCPProperty::getObjectInfoOrError(object).getSpec(name, false);
    HADAFileSet *set = file->getFileSet();
    // Hidden only when the file belongs to a file set in compile-unit mode; a file without a set
    // keeps the property visible.
    spec.getAttrSpec().setVisible(!set || !set->getCompileUnitMode());
  }
  return file;
}

bool fileTypeApplies(const tclany &object, const std::string &name) {
  // Called for its effect on visibility and for its cast error on a wrong object; the file itself
  // is not needed, as the property applies to every file.
  validatedFile(object, name);
  return true;
}

bool libraryApplies(const tclany &object, const std::string &name) {
  HDDASrcFile *file = validatedFile(object, name);
  // No file counts as applicable; a file of the data type has no library property.
  return !file || file->getFileType()->getId() != HDDATypes::SFT_Data;
}

std::string defaultLibrary() {
  const char *param = "project.defaultLibrary";
  // The parameter wins when it is present, otherwise the built-in name is used.
  return HPAParamMgr::instance().has(param) ? HPAParamMgr::get(param) : std::string("qen_defaultlib");
}

} // namespace

void HCPPiPropertyInit::file::init() {
  HCPProperty::ObjectInfo info = registerObjectType<HDDASrcFile *>();

  HCPProperty::Spec spec = info.createSpec("name");
  spec.setGetFcn(getName);
  spec.getAttrSpec().setAttrType(HATAttrTypes::AT_String);
  spec.getAttrSpec().setReadOnly(true);

  spec = info.createSpec("file_type");
  spec.setGetFcn(getFileType);
  spec.setIsValidFcn(fileTypeApplies);
  spec.setSetterFcn(factory<file_type::setter>());
  // This reference belongs to the file_type spec and is used only before spec is reassigned for
  // the library below.
  HATAttrSpec &type = spec.getAttrSpec();
  type.setAttrType(HATAttrTypes::AT_Enum);
  // The values a user may set are the setter's to check.
  for (int i = 0; i < 65; ++i)
    type.addEnumRange("", "", "", false);
  type.setEnumDefault(HDDATypes::getFileTypeAsStr(0));

  spec = info.createSpec("library");
  spec.setGetFcn(getLibrary);
  spec.setSetterFcn(factory<library::setter>());
  spec.setIsValidFcn(libraryApplies);
  spec.getAttrSpec().setAttrType(HATAttrTypes::AT_String);
  // Evaluated once, at registration: a later change of the parameter does not reach this default.
  // The setter's defaultValue asks HDDATypeMgr instead.
  spec.getAttrSpec().setStringDefault(defaultLibrary());
}
