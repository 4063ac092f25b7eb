/*
 * Holds a file's attributes and resolves its library on reading: the stored text wins, and an
 * empty one becomes the default only on request.
 */
#include "HDDASrcFile.h"

#include "HDDATypeMgr.h"

#include <utility>

HDDASrcFile::HDDASrcFile(HADAFileSet *fileSet, std::string path, const HDDASrcFileType *type, std::string library)
    : mFileSet(fileSet), mPath(std::move(path)), mType(type), mLibrary(std::move(library)) {}

HDDASrcFile::~HDDASrcFile() = default;

std::string HDDASrcFile::getLibrary(bool withDefault) const {
  if (mLibrary.empty() && withDefault)
    return HDDATypeMgr::getGlobal()->getDefaultLibrary();
  return mLibrary;
}
