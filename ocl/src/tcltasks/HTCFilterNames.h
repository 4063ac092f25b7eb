// Filter expressions read the NAME property of model objects from the
// object's own name (a file's path, a file set's name), as the user wrote
// it, not as Tcl quotes it. Types with a property table read their other
// properties through the property framework.
#pragma once

#include "HATAttr.h"
#include "HCPFilterProperties.h"
#include "HCPProperty.h"
#include "native_conversions.h"

#include <boost/algorithm/string/case_conv.hpp>

#include <string>

template <class T> void HTCRegisterFilterName() {
  HCPFilterProperties::setReader(
      typeid(T), [](const brx::tcltasks::tclany &object, const std::string &property, std::string &value) {
        const T *held = brx::tcltasks::any_cast<T>(&object);
        if (!held || !*held || property != "NAME")
          return false;
        value = (*held)->getName();
        return true;
      });
}

// NAME as above; any other property of the type's table by its getter. A
// property that does not apply to the object reads as the empty text.
template <class T> void HTCRegisterFilterProperties() {
  HCPFilterProperties::setReader(
      typeid(T), [](const brx::tcltasks::tclany &object, const std::string &property, std::string &value) {
        const T *held = brx::tcltasks::any_cast<T>(&object);
        if (!held || !*held)
          return false;
        if (property == "NAME") {
          value = (*held)->getName();
          return true;
        }
        HCPProperty::ObjectInfo info = HCPProperty::getObjectInfo(typeid(T));
        HCPProperty::Spec spec =
            info ? info.getSpec(boost::algorithm::to_lower_copy(property), false) : HCPProperty::Spec();
        if (!spec)
          return false;
        value.clear();
        if (!spec.isValid(object))
          return true;
        HATAttrAny read(spec.getAttrSpec().getAttrType());
        spec.getGetFcn()(nullptr, object, spec.getName(), read);
        value = read.getStringVal();
        return true;
      });
}
