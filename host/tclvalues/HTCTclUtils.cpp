/*
 * Keeps one precision for the whole process; -1 means unset, so 0 counts as a real setting.
 */
#include "HTCTclUtils.h"

namespace HTCTclUtils {

namespace {
int &precisionSetting() {
  static int precision = -1;
  return precision;
}
} // namespace

int tclGetPrecision(int fallback) {
  const int precision = precisionSetting();
  return precision < 0 ? fallback : precision;
}

void tclSetPrecision(int precision) { precisionSetting() = precision < 0 ? -1 : precision; }

} // namespace HTCTclUtils
