// The property framework: per object type a table of properties, each with
// a getter, an optional setter factory and validator, and its attribute
// description. Definitions fill the tables once per process; the tool's
// property commands read them.
#pragma once

#include "HATAttr.h"
#include "HATAttrSpec.h"
#include "HSTVector.h"
#include "tclany.h"

#include <boost/function.hpp>

#include <tcl.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace brx {
namespace tcltasks {
struct tcl_collection_container_traits;
template <class C, class Traits> class tcl_collection;
} // namespace tcltasks
} // namespace brx

namespace HCPProperty {

// The objects a setter works on.
using ObjectCollection =
    brx::tcltasks::tcl_collection<HSTVector<brx::tcltasks::tclany>, brx::tcltasks::tcl_collection_container_traits>;

// Changes one property of a collection of objects. The framework owns each
// setter; one serves a single set or reset, after which undo and redo may
// be called on it.
class Setter {
public:
  virtual ~Setter();
  virtual int set(Tcl_Interp *interp, const ObjectCollection &objects, const std::string &name,
                  const HATAttr &value) = 0;
  virtual int code();
  // Sets the value given, which the framework makes from the property's
  // default.
  virtual int reset(const ObjectCollection &objects, const std::string &name, const HATAttr &value);
  virtual int undo();
  virtual int redo();
  virtual void finish() = 0;
};

using GetFcn = boost::function<bool(Tcl_Interp *, const brx::tcltasks::tclany &, const std::string &, HATAttrAny &)>;
using SetterFcn = boost::function<std::unique_ptr<Setter>()>;
using IsValidFcn = boost::function<bool(const brx::tcltasks::tclany &, const std::string &)>;

namespace detail {

// The type handle of a table: knows the object type and takes the object
// pointer out of a value.
class poi {
public:
  virtual ~poi();
  virtual void *getNative(const brx::tcltasks::tclany *value) const = 0;
  virtual const std::type_info &getType() const = 0;
};

struct SpecData;
struct ObjectInfoData;

} // namespace detail

// A handle on one property of a table; empty when there is none.
class Spec {
public:
  Spec() = default;
  explicit Spec(std::shared_ptr<detail::SpecData> data) : mData(std::move(data)) {}
  explicit operator bool() const { return mData != nullptr; }

  const std::string &getName() const;
  void setGetFcn(GetFcn fcn);
  void setSetterFcn(SetterFcn fcn);
  void setIsValidFcn(IsValidFcn fcn);
  const GetFcn &getGetFcn() const;
  const SetterFcn &getSetterFcn() const;
  // True without a validator.
  bool isValid(const brx::tcltasks::tclany &object) const;
  HATAttrSpec &getAttrSpec() const;

private:
  std::shared_ptr<detail::SpecData> mData;
};

// A shared handle on the property table of one object type; empty when the
// type has none.
class ObjectInfo {
public:
  ObjectInfo() = default;
  // Takes ownership of the type handle.
  explicit ObjectInfo(detail::poi *type);
  explicit operator bool() const { return mData != nullptr; }

  const std::type_info &getType() const;
  const detail::poi &getPoi() const;
  // Adds a property; a name the table already has is an error.
  Spec createSpec(const std::string &name);
  // The property, or an empty handle; with orError a missing one throws.
  Spec getSpec(const std::string &name, bool orError) const;
  // The properties in definition order.
  std::vector<Spec> getSpecs() const;
  // Whether listings sort by name (the default) or keep definition order.
  void setSortProperties(bool sort);
  bool getSortProperties() const;

private:
  std::shared_ptr<detail::ObjectInfoData> mData;
};

// The table of objects held as type, or an empty handle.
ObjectInfo getObjectInfo(const std::type_info &type);
// The table of the value's type; HTCErrors::error when there is none.
ObjectInfo getObjectInfoOrError(const brx::tcltasks::tclany &value);

namespace detail {
// Registers a table; a type that has one already keeps it.
void registerObjectInfo(const ObjectInfo &info);
} // namespace detail

namespace Utils {
// Stores an enumeration text as the value and, with an interpreter, as its
// result.
void saveEnumResult(Tcl_Interp *interp, const std::string &text, HATAttrAny &value);
} // namespace Utils

namespace Types {
namespace detail {
// Throws the error of a value that holds actual where expected was wanted.
[[noreturn]] void castError(const std::type_info &actual, const std::type_info &expected);
} // namespace detail
} // namespace Types

} // namespace HCPProperty
