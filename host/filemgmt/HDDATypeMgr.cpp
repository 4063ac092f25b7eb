/*
 * Maps file names, pretty names and ids to shared type objects. The objects are function-local
 * statics, and both the suffix lookup and the manager's list point to them, so types obtained here
 * can be compared by address and stay valid until static objects are destroyed at exit. Suffixes
 * are lowered before they are matched.
 */
#include "HDDATypeMgr.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

namespace {

const HDDASrcFileType &typeOf(HDDATypes::SFTId id) {
  static const HDDASrcFileType data(HDDATypes::SFT_Data, "Data", true);
  static const HDDASrcFileType openCL(HDDATypes::SFT_OpenCL, "OpenCL C", true);
  static const HDDASrcFileType cSource(HDDATypes::SFT_CSource, "C", true);
  static const HDDASrcFileType cHeader(HDDATypes::SFT_CHeader, "C Header", true);
  // A container's kind comes from its contents; users cannot set it.
  static const HDDASrcFileType kpq(HDDATypes::SFT_KPQContainer, "KPQ", false);
  switch (id) {
  case HDDATypes::SFT_OpenCL:
    return openCL;
  case HDDATypes::SFT_CSource:
    return cSource;
  case HDDATypes::SFT_CHeader:
    return cHeader;
  case HDDATypes::SFT_KPQContainer:
    return kpq;
  case HDDATypes::SFT_Data:
    break;
  }
  // Reached for SFT_Data and for a value without a case of its own, so the function has an object
  // to return for every input.
  return data;
}

// The one table from suffix to type.
const std::pair<const char *, HDDATypes::SFTId> kSuffixes[] = {
    {".cl", HDDATypes::SFT_OpenCL},        {".c", HDDATypes::SFT_CSource},   {".cpp", HDDATypes::SFT_CSource},
    {".cc", HDDATypes::SFT_CSource},       {".cxx", HDDATypes::SFT_CSource}, {".h", HDDATypes::SFT_CHeader},
    {".hpp", HDDATypes::SFT_CHeader},      {".hh", HDDATypes::SFT_CHeader},  {".hxx", HDDATypes::SFT_CHeader},
    {".kpq", HDDATypes::SFT_KPQContainer},
};

std::string lowerSuffix(const std::string &fileName) {
  std::string ext = std::filesystem::path(fileName).extension().string();
  // The lambda takes unsigned char because tolower is undefined for negative values other than
  // EOF, which bytes above 127 would give where char is signed.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

} // namespace

namespace HDDATypes {
std::string getFileTypeAsStr(int id) {
  const HDDASrcFileType *type = HDDATypeMgr::getGlobal()->getSFTForId(id);
  return type ? type->getPrettyName() : "Unknown";
}
} // namespace HDDATypes

HDDATypeMgr::HDDATypeMgr() {
  // A new id must be listed here as well as in typeOf, or the lookups by id and by pretty name
  // will not find it.
  for (auto id : {HDDATypes::SFT_Data, HDDATypes::SFT_OpenCL, HDDATypes::SFT_CSource, HDDATypes::SFT_CHeader,
                  HDDATypes::SFT_KPQContainer})
    mTypes.push_back(&typeOf(id));
}

HDDATypeMgr *HDDATypeMgr::getGlobal() {
  static HDDATypeMgr mgr;
  return &mgr;
}

const HDDASrcFileType *HDDATypeMgr::getDefaultSFT(const std::string &fileName) const {
  // Only the last suffix counts: for a.tar.CL the text compared is .cl, which gives SFT_OpenCL,
  // while Makefile gives an empty text and so the data type.
  const std::string ext = lowerSuffix(fileName);
  for (const auto &entry : kSuffixes)
    if (ext == entry.first)
      return &typeOf(entry.second);
  return &typeOf(HDDATypes::SFT_Data);
}

const HDDASrcFileType *HDDATypeMgr::getSFTForPrettyName(const std::string &name) const {
  for (const HDDASrcFileType *type : mTypes)
    if (type->getPrettyName() == name)
      return type;
  return nullptr;
}

const HDDASrcFileType *HDDATypeMgr::getSFTForId(int id) const {
  for (const HDDASrcFileType *type : mTypes)
    if (type->getId() == id)
      return type;
  return nullptr;
}
