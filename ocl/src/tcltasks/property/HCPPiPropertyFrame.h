// What every property definition group shares: registering its object
// type, the object cast, results of getters, reading a setter's objects,
// saving the current solution and the message helpers.
#pragma once

#include "ComMsgMgr.h"
#include "HATAttrUtils.h"
#include "HCPProperty.h"
#include "HEXError.h"
#include "HPIProjUtils.h"
#include "HPIProjectMgr.h"
#include "HTCModelBridges.h"
#include "HTCTclResult.h"
#include "native_conversions.h"
#include "tcl_collection.h"
#include "tclany.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace HCPProperty {
namespace detail {

// The type handle of the objects held as T.
template <class T> class poi_native : public poi {
public:
  ~poi_native() override {}
  void *getNative(const brx::tcltasks::tclany *value) const override {
    if (value && !value->empty() && value->type() == typeid(T))
      if (const T *held = brx::tcltasks::any_cast<T>(value))
        if (*held)
          return *held;
    throw brx::tcltasks::bad_tclany_cast();
  }
  const std::type_info &getType() const override { return typeid(T); }
};

} // namespace detail
} // namespace HCPProperty

namespace HCPPiPropertyFrame {

// The table of T, registered first when no component has done so.
template <class T> HCPProperty::ObjectInfo registerObjectType() {
  if (!HCPProperty::getObjectInfo(typeid(T))) {
    HCPProperty::ObjectInfo made(new HCPProperty::detail::poi_native<T>());
    HCPProperty::detail::registerObjectInfo(made);
  }
  return HCPProperty::getObjectInfo(typeid(T));
}

// The object a value holds: null for an empty value; any other value than a
// non-null T is a cast error.
template <class T> T objectCast(const brx::tcltasks::tclany &value) {
  if (value.empty())
    return nullptr;
  if (value.type() == typeid(T))
    if (const T *held = brx::tcltasks::any_cast<T>(&value))
      if (*held)
        return *held;
  HCPProperty::Types::detail::castError(value.type(), typeid(T));
}

// Every object of a setter's collection, cast in order.
template <class T> std::vector<T> castAll(const HCPProperty::ObjectCollection &objects) {
  auto &items = const_cast<HCPProperty::ObjectCollection &>(objects).container();
  std::vector<T> cast;
  cast.reserve(items.size());
  for (const brx::tcltasks::tclany &item : items)
    cast.push_back(objectCast<T>(item));
  return cast;
}

// Getter results: the value, and the interpreter's result when one is given.
template <class V> bool giveResult(Tcl_Interp *interp, const V &converted, HATAttrAny &value) {
  HATAttrUtils::setAny(value, converted);
  if (interp)
    HTCTclUtils::setResult(interp, converted);
  return true;
}

inline void saveCurrentSolution() {
  HPIProjectMgr::getGlobalMgr()->saveProject(HPIProjUtils::getCurrentProjectOrError());
}

// A failure with a message id, thrown.
[[noreturn]] inline void throwMessage(const char *file, int line, const std::string &format,
                                      const std::vector<std::string> &args) {
  throw HEXError(HEXAll(ComMsgMgrInstance::createInstance(file, line, "vexa", ComMsgMgr::Error, format, args)));
}

// A setter whose undo and redo change nothing.
class PlainSetter : public HCPProperty::Setter {
public:
  void finish() override {}
};

template <class S> HCPProperty::SetterFcn factory() {
  return [] { return std::unique_ptr<HCPProperty::Setter>(new S()); };
}

} // namespace HCPPiPropertyFrame
