/*
 * Maps debug kinds to and from text through a table in enum order, and keeps run settings unique
 * by kind, object and name.
 */
#include "HPIProjectAttrs.h"

namespace {
const char *const kDebugNames[] = {"off", "host", "kernel", "full", "trace"};
}

HPIProjectAttrs::DebugType HPIProjectAttrs::getDebugType(const std::string &text) {
  for (int i = 0; i < DT_Unknown; ++i)
    if (text == kDebugNames[i])
      return static_cast<DebugType>(i);
  return DT_Unknown;
}

std::string HPIProjectAttrs::getDebugTypeAsStr(int type) {
  if (type < 0 || type >= DT_Unknown)
    return "unknown";
  return kDebugNames[type];
}

void HPIProjectAttrs::setMorvikProp(const MorvikProp &prop) {
  for (MorvikProp &p : mMorvikProps) {
    if (p.getKind() == prop.getKind() && p.getObject() == prop.getObject() && p.getName() == prop.getName()) {
      // Overwriting in place keeps the setting's position in the list; only a new key goes to the
      // end.
      p = prop;
      return;
    }
  }
  mMorvikProps.push_back(prop);
}
