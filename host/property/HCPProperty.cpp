/*
 * Holds the property tables, one per object type, and the handles that reach into them. A table is
 * built through an ObjectInfo, whose createSpec returns Spec handles for filling in the callbacks,
 * and registerObjectInfo then makes it findable by type. Handles share their data through shared
 * pointers, so a change made through one copy shows in the others.
 */
#include "HCPProperty.h"

#include "HTCErrors.h"

#include <boost/core/demangle.hpp>

#include <map>
#include <typeindex>

namespace HCPProperty {

namespace detail {

// The state behind a Spec; name is also the key in the table's byName map.
struct SpecData {
  std::string name;
  GetFcn get;
  SetterFcn setter;
  IsValidFcn isValid;
  HATAttrSpec attr;
};

// specs keeps the definition order and byName serves lookups. Both point to the same SpecData, so
// each property must be entered in both.
struct ObjectInfoData {
  std::unique_ptr<poi> type;
  std::vector<std::shared_ptr<SpecData>> specs;
  std::map<std::string, std::shared_ptr<SpecData>> byName;
  bool sort = true;
};

poi::~poi() = default;

namespace {
// Never destroyed: tables are read until the process ends, also from exit
// handlers that run after static destructors.
std::map<std::type_index, ObjectInfo> &tables() {
  static auto *map = new std::map<std::type_index, ObjectInfo>;
  return *map;
}
} // namespace

void registerObjectInfo(const ObjectInfo &info) {
  // An empty handle has no type to serve as key; getType would dereference null.
  if (!info)
    return;
  // emplace leaves an existing entry alone, so the first table registered for a type wins.
  tables().emplace(std::type_index(info.getType()), info);
}

} // namespace detail

// ------------------------------------------------------------------ Setter

Setter::~Setter() = default;
int Setter::code() { return 9999; }
int Setter::reset(const ObjectCollection &objects, const std::string &name, const HATAttr &value) {
  // By default a reset is an ordinary set without an interpreter, so a set that relies on this
  // must accept a null interp.
  return set(nullptr, objects, name, value);
}
int Setter::undo() { return 0; }
int Setter::redo() { return 0; }

// -------------------------------------------------------------------- Spec

const std::string &Spec::getName() const { return mData->name; }
void Spec::setGetFcn(GetFcn fcn) { mData->get = std::move(fcn); }
void Spec::setSetterFcn(SetterFcn fcn) { mData->setter = std::move(fcn); }
void Spec::setIsValidFcn(IsValidFcn fcn) { mData->isValid = std::move(fcn); }
const GetFcn &Spec::getGetFcn() const { return mData->get; }
const SetterFcn &Spec::getSetterFcn() const { return mData->setter; }
bool Spec::isValid(const brx::tcltasks::tclany &object) const {
  // The empty test also guards the call, as invoking an empty boost::function throws.
  return mData->isValid.empty() || mData->isValid(object, mData->name);
}
HATAttrSpec &Spec::getAttrSpec() const { return mData->attr; }

// -------------------------------------------------------------- ObjectInfo

ObjectInfo::ObjectInfo(detail::poi *type) : mData(std::make_shared<detail::ObjectInfoData>()) {
  mData->type.reset(type);
}

const std::type_info &ObjectInfo::getType() const { return mData->type->getType(); }
const detail::poi &ObjectInfo::getPoi() const { return *mData->type; }

Spec ObjectInfo::createSpec(const std::string &name) {
  auto data = std::make_shared<detail::SpecData>();
  data->name = name;
  // The map insertion doubles as the duplicate check and runs before the vector is touched, so a
  // refused name leaves the table as it was.
  if (!mData->byName.emplace(name, data).second)
    throw HTCErrors::error("Property '" + name + "' of " + boost::core::demangle(getType().name()) +
                           " is defined twice.");
  mData->specs.push_back(data);
  return Spec(data);
}

Spec ObjectInfo::getSpec(const std::string &name, bool orError) const {
  auto it = mData->byName.find(name);
  if (it != mData->byName.end())
    return Spec(it->second);
  if (orError)
    throw HTCErrors::error("Unknown property '" + name + "'.");
  return Spec();
}

std::vector<Spec> ObjectInfo::getSpecs() const {
  std::vector<Spec> specs;
  specs.reserve(mData->specs.size());
  for (const auto &data : mData->specs)
    specs.emplace_back(data);
  return specs;
}

void ObjectInfo::setSortProperties(bool sort) { mData->sort = sort; }
bool ObjectInfo::getSortProperties() const { return mData->sort; }

// ------------------------------------------------------------------ tables

ObjectInfo getObjectInfo(const std::type_info &type) {
  auto &map = detail::tables();
  // The match is on the exact type: a table registered for a base class is not found for a derived
  // one.
  auto it = map.find(std::type_index(type));
  return it == map.end() ? ObjectInfo() : it->second;
}

ObjectInfo getObjectInfoOrError(const brx::tcltasks::tclany &value) {
  // Looks up the type of the object held in the value, not tclany itself.
  ObjectInfo info = getObjectInfo(value.type());
  if (!info)
    throw HTCErrors::error("'" + value.to_string() + "' has no properties.");
  return info;
}

void Utils::saveEnumResult(Tcl_Interp *interp, const std::string &text, HATAttrAny &value) {
  value.setStringVal(text);
  value.setNative(text);
  if (!interp)
    return;
  Tcl_DString ds;
  // A null encoding means the system encoding. Tcl wants UTF-8 internally, so the text is
  // converted for the result, while the attribute keeps the original bytes.
  Tcl_ExternalToUtfDString(nullptr, text.data(), static_cast<int>(text.size()), &ds);
  // Tcl_NewStringObj copies the bytes, which is why the buffer can be freed right after.
  Tcl_SetObjResult(interp, Tcl_NewStringObj(Tcl_DStringValue(&ds), Tcl_DStringLength(&ds)));
  Tcl_DStringFree(&ds);
}

void Types::detail::castError(const std::type_info &actual, const std::type_info &expected) {
  throw HTCErrors::type_error("A property object of type '" + boost::core::demangle(actual.name()) +
                              "' was given where '" + boost::core::demangle(expected.name()) + "' was expected.");
}

} // namespace HCPProperty
