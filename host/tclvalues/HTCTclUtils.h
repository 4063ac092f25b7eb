// Tcl helpers of the tool. The result setters live with the binding layer
// (they convert through its encoding rules); this part holds the settings.
#pragma once

namespace HTCTclUtils {

// Digits after the decimal point for values shown to Tcl: the tool's
// setting, or fallback when none was made.
int tclGetPrecision(int fallback);
// Sets the tool's precision; a negative value returns to the fallback.
void tclSetPrecision(int precision);

} // namespace HTCTclUtils
