// Attribute type codes of the property framework.
#pragma once

namespace HATAttrTypes {

enum AttrType : int {
  AT_Bool = 0,
  AT_Int = 1,
  // A number the tool keeps as a real but shows as a whole number.
  AT_Real = 2,
  AT_String = 3,
  AT_Enum = 9
};

} // namespace HATAttrTypes
