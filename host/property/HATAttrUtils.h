// Filling and reading property values.
#pragma once

#include "HATAttr.h"

#include <string>

namespace HATAttrUtils {

// Stores the value as the attribute's text and native value; a bool shows
// as 1 or 0, an int in decimal.
void setAny(HATAttrAny &attr, const std::string &value);
void setAny(HATAttrAny &attr, const char *value);
void setAny(HATAttrAny &attr, bool value);
void setAny(HATAttrAny &attr, int value);

// The value as text. The second argument is reserved (0).
std::string getStringValue(const HATAttr &attr, int reserved);

} // namespace HATAttrUtils
