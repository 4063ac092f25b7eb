// The catalogue's view of a platform. It does not derive from HPLPlatform;
// every catalogue entry is both, so callers cross-cast with dynamic_cast.
#pragma once

class HPLPlatform;

class HVEXAPlatform {
public:
  virtual ~HVEXAPlatform() = default;
  virtual HPLPlatform *getHardwarePlatform() = 0;
};
