// One property value: its type code and the text the user gave (or the
// getter produced). HATAttrAny also carries the native value.
#pragma once

#include "HATAttrTypes.h"

#include <boost/any.hpp>

#include <string>
#include <utility>

class HATAttr {
public:
  explicit HATAttr(HATAttrTypes::AttrType type = HATAttrTypes::AT_String) : mType(type) {}
  virtual ~HATAttr() = default;
  HATAttr(const HATAttr &) = default;
  HATAttr &operator=(const HATAttr &) = default;

  HATAttrTypes::AttrType getType() const { return mType; }
  void setType(HATAttrTypes::AttrType type) { mType = type; }
  const std::string &getStringVal() const { return mText; }
  void setStringVal(const std::string &text) { mText = text; }

private:
  HATAttrTypes::AttrType mType;
  std::string mText;
};

class HATAttrAny : public HATAttr {
public:
  using HATAttr::HATAttr;
  const boost::any &getNative() const { return mNative; }
  void setNative(boost::any native) { mNative = std::move(native); }

private:
  boost::any mNative;
};
