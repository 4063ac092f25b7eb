// Solution properties: name and folder, the debug type, the device choice,
// the device repository paths, the host compiler settings, the job count,
// the LSF string, the kernel compiler margin, the HLS Tcl scripts, and the
// parameters and run settings passed on to the implementation tool.
#include "../HCPPiPropertyFrame.h"
#include "../HCPPiPropertyInit.h"

#include "HATAttrUtils.h"
#include "HPIProject.h"
#include "HPIProjectAttrs.h"
#include "HPITaskUtils.h"
#include "HPLPlatform.h"
#include "HSTStringUtils.h"
#include "HSTVector.h"
#include "HTCErrors.h"
#include "HUTConvert.h"
#include "HVEXAPlatform.h"
#include "HVEXAPlatformUtils.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/regex.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace HCPPiPropertyFrame;
using brx::tcltasks::tclany;

// A named array because tBoolProp takes the property name as a template argument, and a string
// literal cannot be one.
const char sGccHostCompile[] = "gcc_host_compile";

namespace {

// Names the source for the messages raised by the dsas and zt_morvik_props setters.
const char *const kSource = "ocl/src/tcltasks/property/filemgmt/project";

// Reads the value as text. The setters below start from this text and do their own conversion to a
// bool, number, enum or list.
std::string textOf(const HATAttr &value) { return HATAttrUtils::getStringValue(value, 0); }

// The pieces of text between separators, empty ones included.
std::vector<std::string> splitAt(const std::string &text, const char *separator) {
  std::vector<std::string> pieces;
  // Each character of separator would count as a separator by itself; the callers pass just one.
  // "a||b" gives "a", "" and "b", and the empty text gives one empty piece, so callers must be
  // ready for empty pieces.
  boost::algorithm::split(pieces, text, boost::algorithm::is_any_of(separator));
  return pieces;
}

// A margin as the whole number the property shows; values no int holds
// (only from a hand-edited file) read as the nearest one.
int wholeMargin(float margin) {
  // NaN has to be dealt with first: clamp cannot order it, and converting it to int is undefined.
  // It reads as 0.
  if (std::isnan(margin))
    return 0;
  // Cuts toward zero, so 12.7 gives 12 and -3.9 gives -3. The work is done in double because
  // INT_MAX has no exact float: it would round up to 2147483648, which no int holds.
  const double whole = std::trunc(static_cast<double>(margin));
  return static_cast<int>(std::clamp(whole, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

namespace debug {
class setter : public PlainSetter {
public:
  // Checks in order that a solution is current and that the type is known, and only then touches
  // the solutions. Either failure leaves all of them unchanged.
  int set(Tcl_Interp *, const HCPProperty::ObjectCollection &objects, const std::string &,
          const HATAttr &value) override {
    HPIProjUtils::getCurrentProjectOrError();
    const std::string text = textOf(value);
    mValue = HPIProjectAttrs::getDebugType(text);
    // Taken unchecked, an unknown type would be saved and the solution
    // could not be opened again.
    if (mValue == HPIProjectAttrs::DT_Unknown)
      throw HTCErrors::command_failed("Unknown debug type : " + text);
    // The const_cast serves only to reach the container; the loop reads the items and does not
    // change the collection.
    auto &items = const_cast<HCPProperty::ObjectCollection &>(objects).container();
    for (const tclany &item : items) {
      mProject = objectCast<HPIProject *>(item);
      if (mProject->getProjectAttrs()->getDebug() != mValue)
        mProject->getProjectAttrs()->setDebug(mValue);
    }
    return 0;
  }

private:
  HPIProjectAttrs::DebugType mValue = HPIProjectAttrs::DT_Unknown;
  HPIProject *mProject = nullptr;
};
} // namespace debug

namespace dsas {
// Writes the matched platforms as the solution's valid devices; the first
// is the solution's device. The empty text clears both.
class setter : public PlainSetter {
public:
  // Works in two phases. First the whole text is resolved into mPlatforms, then the list is
  // written to the solutions. A piece that matches nothing throws in the first phase, so no
  // solution is left half changed.
  int set(Tcl_Interp *, const HCPProperty::ObjectCollection &objects, const std::string &,
          const HATAttr &value) override {
    for (const std::string &piece : splitAt(textOf(value), ";")) {
      // Skips the empty pieces, such as the one after a closing ";". The getter ends each device
      // with ";", so its text splits with an empty last piece.
      if (piece.empty())
        continue;
      std::vector<std::string> fields = splitAt(piece, ":");
      // Ensures that the four fields read below exist. A piece may be shorter, and missing fields
      // become empty: "v:b" gives "v", "b", "", "". Fields past the fourth are kept in the vector
      // but not used.
      fields.resize(std::max<std::size_t>(fields.size(), 4));
      // A "*" is passed on as the empty text, the same as a field left out: "v:b:*:1.0" becomes
      // "v", "b", "", "1.0".
      for (std::string &field : fields)
        if (field == "*")
          field.clear();
      HSTVector<HVEXAPlatform *> found;
      HVEXAPlatformUtils::getPlatformsByVBNV(fields[0], fields[1], fields[2], fields[3], found);
      std::vector<HPLPlatform *> matched;
      for (HVEXAPlatform *platform : found) {
        platform->getHardwarePlatform();
        // Only real platforms are kept: the getter and the save read each.
        if (HPLPlatform *hardware = dynamic_cast<HPLPlatform *>(platform))
          matched.push_back(hardware);
      }
      // Tested after the cast filter, so a piece also fails when platforms were found but none of
      // them is an HPLPlatform.
      if (matched.empty())
        throwMessage(kSource, 311, "@60-427@%s", {piece});
      // Two pieces may match the same platform. It is added once, at its first place, which keeps
      // the order of the text. That order matters because the front of the list becomes the
      // solution's device.
      for (HPLPlatform *platform : matched)
        if (std::find(mPlatforms.begin(), mPlatforms.end(), platform) == mPlatforms.end())
          mPlatforms.push_back(platform);
    }
    auto &items = const_cast<HCPProperty::ObjectCollection &>(objects).container();
    for (const tclany &item : items) {
      mProject = objectCast<HPIProject *>(item);
      mProject->getProjectAttrs()->setValidDSAs(mPlatforms);
      // An empty list is reached only when the text has no piece with content, since a piece
      // without a match has thrown above. In that case the device is set to null.
      mProject->setHwPlatform(mPlatforms.empty() ? nullptr : mPlatforms.front());
      // Saves each solution of the collection by itself, whether or not it is the current one.
      HPIProjectMgr::getGlobalMgr()->saveProject(mProject);
    }
    return 0;
  }

private:
  HPIProject *mProject = nullptr;
  // Filled in the order of the matches and free of duplicates. The platforms are borrowed
  // pointers, not owned by this setter.
  std::vector<HPLPlatform *> mPlatforms;
};
} // namespace dsas

namespace device_repo_paths {
// Writes the text into each solution's attributes; the next save keeps it.
class setter : public PlainSetter {
public:
  // Stores the text unsplit and unchecked, so the getter gives back what the attributes hold as
  // one text.
  int set(Tcl_Interp *, const HCPProperty::ObjectCollection &objects, const std::string &,
          const HATAttr &value) override {
    HPIProjUtils::getCurrentProjectOrError();
    mValue = textOf(value);
    for (HPIProject *project : castAll<HPIProject *>(objects)) {
      mProject = project;
      mProject->getProjectAttrs()->setPlatformRepoPaths(mValue);
    }
    return 0;
  }

private:
  std::string mValue;
  HPIProject *mProject = nullptr;
};
} // namespace device_repo_paths

// A bool property of solutions with undo and redo over the solutions it
// was set on.
template <bool (HPIProject::*Get)() const, void (HPIProject::*Set)(bool), const char *Name, bool Default>
struct tBoolProp {
  // Derives from HCPProperty::Setter directly and keeps what undo and redo need: the new value,
  // the solutions, and a record of earlier values. One instance must therefore serve set, undo and
  // redo of the same change.
  class setter : public HCPProperty::Setter {
  public:
    int set(Tcl_Interp *, const HCPProperty::ObjectCollection &objects, const std::string &,
            const HATAttr &value) override {
      HPIProjUtils::getCurrentProjectOrError();
      mValue = HUTConvert::toBool(textOf(value));
      // The solutions are remembered because undo() and redo() get no collection of their own.
      const std::vector<HPIProject *> projects = castAll<HPIProject *>(objects);
      mProjects.reserve(projects.size());
      mProjects.insert(mProjects.end(), projects.begin(), projects.end());
      apply();
      return 0;
    }
    // Writes back the value each solution had before the first change.
    int undo() override {
      for (HPIProject *project : mProjects) {
        // Records are searched by solution name, and the first hit counts. If a solution going
        // from false to true is listed twice, the records are false then true, and undo must write
        // false. A solution whose name matches no record is left as it is.
        auto first = std::find_if(mRecords.begin(), mRecords.end(),
                                  [&](const auto &record) { return record.first == project->getName(); });
        if (first != mRecords.end() && (project->*Get)() != first->second)
          (project->*Set)(first->second);
      }
      return 0;
    }
    int redo() override {
      // Runs the same steps as the first set and so appends further records. Undo still finds the
      // oldest one, because new records go to the end.
      apply();
      return 0;
    }
    void finish() override {}

  private:
    void apply() {
      for (HPIProject *project : mProjects) {
        // The old value must be read before the write. It is recorded even when it equals the new
        // one, so each solution has a record for undo to find.
        const bool previous = (project->*Get)();
        mRecords.emplace_back(project->getName(), previous);
        if (previous != mValue)
          (project->*Set)(mValue);
      }
    }

    bool mValue = false;
    std::vector<std::pair<std::string, bool>> mRecords;
    // Borrowed pointers: the solutions must still exist when undo() or redo() runs.
    std::vector<HPIProject *> mProjects;
  };

  static bool get(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
    return giveResult(interp, (objectCast<HPIProject *>(object)->*Get)(), value);
  }

  // Registers the property from the template arguments, so name, getter, setter and default stay
  // together in the one alias that instantiates the template. The property is hidden from
  // listings.
  static void define(HCPProperty::ObjectInfo &info) {
    HCPProperty::Spec spec = info.createSpec(Name);
    spec.setGetFcn(get);
    spec.setSetterFcn(factory<setter>());
    spec.getAttrSpec().setAttrType(HATAttrTypes::AT_Bool);
    spec.getAttrSpec().setBoolDefault(Default);
    spec.getAttrSpec().setVisible(false);
  }
};

using gcc_host_compile =
    tBoolProp<&HPIProject::getGccHostCompile, &HPIProject::setGccHostCompile, sGccHostCompile, false>;

// A text setting, handed to Write as it is and saved with the current
// solution.
template <void (*Write)(const std::string &)> class SavedTextSetter : public PlainSetter {
public:
  int set(Tcl_Interp *, const HCPProperty::ObjectCollection &, const std::string &, const HATAttr &value) override {
    mValue = textOf(value);
    Write(mValue);
    saveCurrentSolution();
    return 0;
  }

private:
  std::string mValue;
};

// Writes a text setting into the current solution itself.
template <void (HPIProject::*Set)(const std::string &)> void writeToCurrent(const std::string &text) {
  (HPIProjUtils::getCurrentProjectOrError()->*Set)(text);
}

namespace host_cflags {
using setter = SavedTextSetter<&writeToCurrent<&HPIProject::setHostCflags>>;
}
namespace ppc_host_cflags {
using setter = SavedTextSetter<&writeToCurrent<&HPIProject::setPowerPcHostCflags>>;
}
namespace lsf_string {
using setter = SavedTextSetter<&writeToCurrent<&HPIProject::setLsfString>>;
}
// The HLS scripts go through the task utility.
namespace hls_pre_tcl {
using setter = SavedTextSetter<&HPITaskUtils::setHlsPreTcl>;
}
namespace hls_post_tcl {
using setter = SavedTextSetter<&HPITaskUtils::setHlsPostTcl>;
}

namespace num_jobs {
class setter : public PlainSetter {
public:
  int set(Tcl_Interp *, const HCPProperty::ObjectCollection &, const std::string &, const HATAttr &value) override {
    const std::string text = textOf(value);
    // strtol sets errno on overflow but does not clear it on success. Without this line an ERANGE
    // left by an earlier call would make a valid number fail the test below.
    errno = 0;
    const long parsed = std::strtol(text.c_str(), nullptr, 10);
    // Cut to 16 bits, 70000 would quietly become 4464 jobs.
    if (errno == ERANGE || parsed < 0 || parsed > UINT16_MAX)
      throw HTCErrors::command_failed("Invalid number of jobs '" + text +
                                      "': it must be a whole number from 0 to 65535.");
    // Stored only after the range check, so the later cast to 16 bits cannot change the number.
    mValue = static_cast<std::int32_t>(parsed);
    HPIProject *current = HPIProjUtils::getCurrentProjectOrError();
    current->setNumJobs(static_cast<std::uint16_t>(mValue));
    HPIProjectMgr::getGlobalMgr()->saveProject(current);
    return 0;
  }
  // The property has no default: a reset writes what a new solution has.
  int reset(const HCPProperty::ObjectCollection &objects, const std::string &name, const HATAttr &) override {
    // Packs the default as text and goes through set(), so a reset gets the same range check and
    // save as a normal write. The null interpreter is fine because set() does not use that
    // argument.
    HATAttr value(HATAttrTypes::AT_Int);
    value.setStringVal(std::to_string(HPIProject::getDefaultNumJobs()));
    return set(nullptr, objects, name, value);
  }

private:
  std::int32_t mValue = 0;
};
} // namespace num_jobs

namespace kernel_compiler_margin {
class setter : public PlainSetter {
public:
  int set(Tcl_Interp *, const HCPProperty::ObjectCollection &, const std::string &, const HATAttr &value) override {
    const std::string text = textOf(value);
    // Throws when the text does not start with a number or the number does not fit a float, before
    // anything is written.
    mValue = std::stof(text);
    // It reads back as a whole number, and a NaN would be saved in a form
    // that cannot be read again.
    const double whole = std::trunc(static_cast<double>(mValue));
    // Compares the truncated number, so a fraction just past a limit is still accepted when its
    // whole part fits. The comparison is in double, where both int limits are exact; as a float
    // INT_MAX would become 2147483648 and let that number through.
    if (!std::isfinite(mValue) || whole < INT_MIN || whole > INT_MAX)
      throw HTCErrors::command_failed("Invalid kernel compiler margin '" + text +
                                      "': it must be a finite number within the 32-bit integer range.");
    HPITaskUtils::setKernelCompilerMargin(mValue);
    saveCurrentSolution();
    return 0;
  }

private:
  float mValue = 0;
};
} // namespace kernel_compiler_margin

namespace zt_morvik_params {
class setter : public PlainSetter {
public:
  // Takes "name=value" settings separated by "|". The empty text changes nothing; removing the
  // parameters is the task of reset().
  int set(Tcl_Interp *, const HCPProperty::ObjectCollection &, const std::string &, const HATAttr &value) override {
    HPIProjectAttrs *attrs = HPIProjUtils::getCurrentProjectOrError()->getProjectAttrs();
    mValue = textOf(value);
    if (mValue.empty())
      return 0;
    // Compiled once and then reused. The first group is greedy, so the split is at the last "=":
    // "a=b=c" gives the name "a=b" and the value "c". Leading blanks are dropped.
    static const boost::regex setting("\\s*(.*)=(.*)\\s*");
    for (const std::string &piece : splitAt(mValue, "|")) {
      boost::smatch match;
      // A piece without "=" does not match and is skipped without an error; the other pieces are
      // still written.
      if (boost::regex_match(piece, match, setting))
        attrs->setMorvikParam(match[1], match[2]);
    }
    return 0;
  }
  // A new solution has no parameters.
  int reset(const HCPProperty::ObjectCollection &, const std::string &, const HATAttr &) override {
    HPIProjUtils::getCurrentProjectOrError()->getProjectAttrs()->clearMorvikParams();
    return 0;
  }

private:
  std::string mValue;
};
} // namespace zt_morvik_params

namespace zt_morvik_props {
class setter : public PlainSetter {
public:
  int set(Tcl_Interp *, const HCPProperty::ObjectCollection &, const std::string &, const HATAttr &value) override {
    HPIProjectAttrs *attrs = HPIProjUtils::getCurrentProjectOrError()->getProjectAttrs();
    mValue = textOf(value);
    if (mValue.empty())
      return 0;
    // The first two groups are lazy and end at the first and second dot; the third runs to the
    // last "=". "run.x.a.b=1" gives "run", "x", "a.b" and "1", so the third part may itself
    // contain dots.
    static const boost::regex setting("\\s*(.*?)\\.(.*?)\\.(.*)=(.*)\\s*");
    // Every setting is checked before any is written, so a refused text
    // leaves the solution as it was.
    std::vector<MorvikProp> props;
    for (const std::string &piece : splitAt(mValue, "|")) {
      boost::smatch match;
      // A piece of another shape is skipped, whereas one with the right shape but a wrong first
      // word is refused below.
      if (!boost::regex_match(piece, match, setting))
        continue;
      // Case does not matter, so "RUN.x.a=1" is taken as well.
      if (!HSTStringUtils::iequals(match[1], "run"))
        throwMessage(kSource, 1221, "@60-727@", {});
      props.emplace_back(match[1], match[2], match[3], match[4]);
    }
    for (const MorvikProp &prop : props)
      attrs->setMorvikProp(prop);
    return 0;
  }
  // A new solution has no run settings.
  int reset(const HCPProperty::ObjectCollection &, const std::string &, const HATAttr &) override {
    HPIProjUtils::getCurrentProjectOrError()->getProjectAttrs()->clearMorvikProps();
    return 0;
  }

private:
  std::string mValue;
};
} // namespace zt_morvik_props

HPIProject *project(const tclany &object) { return objectCast<HPIProject *>(object); }

bool getName(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  return giveResult(interp, project(object)->getName(), value);
}
bool getDebug(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  return giveResult(interp, HPIProjectAttrs::getDebugTypeAsStr(project(object)->getProjectAttrs()->getDebug()), value);
}
bool getDir(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  return giveResult(interp, project(object)->getParentDir(), value);
}
bool getDsas(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  std::string text;
  // Each device is followed by ";", the last one too, and the dsas setter skips the empty piece
  // this leaves. A solution without devices gives the empty text.
  for (const HPLPlatform *platform : project(object)->getProjectAttrs()->getValidDSAs())
    text += platform->getVBNV() + ";";
  return giveResult(interp, text, value);
}
bool getRepoPaths(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  return giveResult(interp, project(object)->getProjectAttrs()->getPlatformRepoPaths(), value);
}
bool getHostCflags(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  return giveResult(interp, project(object)->getHostCflags(), value);
}
bool getPpcHostCflags(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  return giveResult(interp, project(object)->getPowerPcHostCflags(), value);
}
bool getNumJobs(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  // The model's count is given out as an int, in line with the AT_Int type of the property.
  return giveResult(interp, static_cast<int>(project(object)->getNumJobs()), value);
}
bool getLsfString(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  return giveResult(interp, project(object)->getLsfString(), value);
}
bool getMargin(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  return giveResult(interp, wholeMargin(project(object)->getKernelCompilerMargin()), value);
}
bool getHlsPreTcl(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  return giveResult(interp, project(object)->getHlsPreTcl(), value);
}
bool getHlsPostTcl(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  return giveResult(interp, project(object)->getHlsPostTcl(), value);
}
bool getMorvikParams(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  std::string text;
  // Builds the "a=1|b=2" form that the setter splits. Testing for empty text is enough to place
  // the separator, since each entry adds at least its "=".
  for (const auto &entry : project(object)->getProjectAttrs()->getMorvikParams())
    text += (text.empty() ? "" : "|") + entry.first + "=" + entry.second;
  return giveResult(interp, text, value);
}
bool getMorvikProps(Tcl_Interp *interp, const tclany &object, const std::string &, HATAttrAny &value) {
  std::string text;
  bool first = true;
  for (const MorvikProp &prop : project(object)->getProjectAttrs()->getMorvikProps()) {
    // Uses a flag and not a test for empty text, so the separator is placed correctly even if the
    // first piece were empty.
    text += (first ? "" : "|") + prop.ztSuffix();
    first = false;
  }
  return giveResult(interp, text, value);
}
// Validity callback of device_repo_paths, which makes the property valid for any solution.
bool appliesToEvery(const tclany &, const std::string &) { return true; }

// A text property; hidden ones are left out of listings.
HCPProperty::Spec defineText(HCPProperty::ObjectInfo &info, const char *name, HCPProperty::GetFcn get,
                             HCPProperty::SetterFcn setter, bool hidden) {
  // Must be read before the setter is moved away below. An empty setter is how a caller asks for a
  // read-only property, as "name" and "dir" do.
  const bool settable = !setter.empty();
  HCPProperty::Spec spec = info.createSpec(name);
  spec.setGetFcn(std::move(get));
  if (settable)
    spec.setSetterFcn(std::move(setter));
  spec.getAttrSpec().setAttrType(HATAttrTypes::AT_String);
  if (!settable)
    spec.getAttrSpec().setReadOnly(true);
  if (hidden)
    spec.getAttrSpec().setVisible(false);
  return spec;
}

} // namespace

void HCPPiPropertyInit::project::init() {
  HCPProperty::ObjectInfo info = registerObjectType<HPIProject *>();

  defineText(info, "name", getName, {}, false);

  HCPProperty::Spec spec = info.createSpec("debug");
  spec.setGetFcn(getDebug);
  spec.setSetterFcn(factory<debug::setter>());
  spec.getAttrSpec().setAttrType(HATAttrTypes::AT_Enum);
  // The entries come from the same function the getter uses, so a value that is read always
  // matches the spelling in the list for types 0 to 4. Type 0 is the default.
  for (int type = 0; type <= 4; ++type)
    spec.getAttrSpec().addEnumRange(HPIProjectAttrs::getDebugTypeAsStr(type), "", "", false);
  spec.getAttrSpec().setEnumDefault(HPIProjectAttrs::getDebugTypeAsStr(0));

  defineText(info, "dir", getDir, {}, false);
  defineText(info, "dsas", getDsas, factory<dsas::setter>(), true);

  spec = info.createSpec("device_repo_paths");
  spec.setGetFcn(getRepoPaths);
  spec.setSetterFcn(factory<device_repo_paths::setter>());
  spec.setIsValidFcn(appliesToEvery);
  spec.getAttrSpec().setAttrType(HATAttrTypes::AT_String);
  spec.getAttrSpec().setVisible(false);

  gcc_host_compile::define(info);

  defineText(info, "host_cflags", getHostCflags, factory<host_cflags::setter>(), false);
  defineText(info, "ppc_host_cflags", getPpcHostCflags, factory<ppc_host_cflags::setter>(), false);

  // Defined without a default on purpose; the reset() of its setter supplies the number instead.
  spec = info.createSpec("num_jobs");
  spec.setGetFcn(getNumJobs);
  spec.setSetterFcn(factory<num_jobs::setter>());
  spec.getAttrSpec().setAttrType(HATAttrTypes::AT_Int);
  spec.getAttrSpec().setVisible(false);

  defineText(info, "lsf_string", getLsfString, factory<lsf_string::setter>(), true);

  spec = info.createSpec("kernel_compiler_margin");
  spec.setGetFcn(getMargin);
  spec.setSetterFcn(factory<kernel_compiler_margin::setter>());
  spec.getAttrSpec().setAttrType(HATAttrTypes::AT_Real);
  // The default passes through the same truncation as the getter, so an untouched margin reads
  // back equal to its default.
  spec.getAttrSpec().setIntDefault(wholeMargin(HPIProject::getDefaultCompilerMargin()));

  defineText(info, "hls_pre_tcl", getHlsPreTcl, factory<hls_pre_tcl::setter>(), true);
  defineText(info, "hls_post_tcl", getHlsPostTcl, factory<hls_post_tcl::setter>(), true);
  // Neither this property nor zt_morvik_props gets a default here. Their setters override reset()
  // to clear the stored entries, which setting the empty text would not do.
  defineText(info, "zt_morvik_params", getMorvikParams, factory<zt_morvik_params::setter>(), false);
  defineText(info, "zt_morvik_props", getMorvikProps, factory<zt_morvik_props::setter>(), false);
}
