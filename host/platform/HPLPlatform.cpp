/*
 * Keeps a platform's five texts and joins four of them on request, as in
 * "nimbra:tk200:quad_dma:1.0"; the description is not part of the VBNV.
 */
#include "HPLPlatform.h"

#include <utility>

HPLPlatform::HPLPlatform(std::string vendor, std::string board, std::string name, std::string version,
                         std::string description)
    : mVendor(std::move(vendor)), mBoard(std::move(board)), mName(std::move(name)), mVersion(std::move(version)),
      mDescription(std::move(description)) {}

HPLPlatform::~HPLPlatform() = default;

std::string HPLPlatform::getVBNV() const { return mVendor + ":" + mBoard + ":" + mName + ":" + mVersion; }
