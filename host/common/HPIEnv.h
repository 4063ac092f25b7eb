// The tool's working environment.
#pragma once

class HPIEnv {
public:
  // Throws HEXError when the working directory cannot be used to write a
  // solution (missing or not writable).
  static void validEnvironmentOrError();
  // True when the parameter "general.debug" is set.
  static bool isDebug();
};
