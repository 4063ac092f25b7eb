// Searches of the platform catalogue. The catalogue owns its platforms for
// the life of the process.
#pragma once

#include "HSTVector.h"

#include <string>

class HPLPlatform;
class HVEXAPlatform;

namespace HVEXAPlatformUtils {

// Platforms whose parts equal the given ones; an empty part matches any
// value. Results come in catalogue order and are appended to platforms.
void getPlatformsByVBNV(const std::string &vendor, const std::string &board, const std::string &name,
                        const std::string &version, HSTVector<HVEXAPlatform *> &platforms);

// The platform with exactly this VBNV, or null.
HPLPlatform *getPlatformByVBNV(const std::string &vbnv);

// Every platform, in catalogue order.
HSTVector<HPLPlatform *> getAllPlatforms();

} // namespace HVEXAPlatformUtils
