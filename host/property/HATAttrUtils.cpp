/*
 * Keeps the text and the native value of an attribute in step by setting both in each overload.
 */
#include "HATAttrUtils.h"

namespace HATAttrUtils {

void setAny(HATAttrAny &attr, const std::string &value) {
  attr.setStringVal(value);
  attr.setNative(value);
}

// Without this overload a literal would convert to bool; null becomes empty text.
void setAny(HATAttrAny &attr, const char *value) { setAny(attr, std::string(value ? value : "")); }

void setAny(HATAttrAny &attr, bool value) {
  attr.setStringVal(value ? "1" : "0");
  attr.setNative(value);
}

void setAny(HATAttrAny &attr, int value) {
  attr.setStringVal(std::to_string(value));
  attr.setNative(value);
}

std::string getStringValue(const HATAttr &attr, int) { return attr.getStringVal(); }

} // namespace HATAttrUtils
