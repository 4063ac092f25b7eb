// What the framework knows about one property, shared by every object of
// its type: type code, flags, default and enumeration entries.
#pragma once

#include "HATAttrTypes.h"

#include <string>
#include <vector>

class HATAttrSpec {
public:
  struct EnumRange {
    std::string value;
    std::string first;
    std::string second;
    bool flag = false;
  };

  HATAttrTypes::AttrType getAttrType() const { return mType; }
  void setAttrType(HATAttrTypes::AttrType type) { mType = type; }
  bool isReadOnly() const { return mReadOnly; }
  void setReadOnly(bool readOnly) { mReadOnly = readOnly; }
  bool isVisible() const { return mVisible; }
  void setVisible(bool visible) { mVisible = visible; }

  void setBoolDefault(bool value) { setDefault(value ? "1" : "0"); }
  void setIntDefault(int value) { setDefault(std::to_string(value)); }
  void setStringDefault(const std::string &value) { setDefault(value); }
  void setEnumDefault(const std::string &value) { setDefault(value); }
  bool hasDefault() const { return mHasDefault; }
  // The default as text (booleans as 1 or 0); empty when there is none.
  const std::string &getDefaultText() const { return mDefault; }

  void addEnumRange(const std::string &value, const std::string &first, const std::string &second, bool flag) {
    mEnumRanges.push_back({value, first, second, flag});
  }
  const std::vector<EnumRange> &getEnumRanges() const { return mEnumRanges; }

private:
  void setDefault(const std::string &text) {
    mDefault = text;
    mHasDefault = true;
  }

  HATAttrTypes::AttrType mType = HATAttrTypes::AT_String;
  bool mReadOnly = false;
  bool mVisible = true;
  bool mHasDefault = false;
  std::string mDefault;
  std::vector<EnumRange> mEnumRanges;
};
