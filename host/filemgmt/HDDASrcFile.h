// One source file of a file set. Its name is its path as it was added.
#pragma once

#include <string>

class HADAFileSet;
class HDDASrcFileType;

class HDDASrcFile {
public:
  HDDASrcFile(HADAFileSet *fileSet, std::string path, const HDDASrcFileType *type, std::string library);
  virtual ~HDDASrcFile();

  virtual const std::string &getName() const { return mPath; }
  HADAFileSet *getFileSet() const { return mFileSet; }
  const HDDASrcFileType *getFileType() const { return mType; }
  // withDefault: an unset library reads as the type manager's default.
  std::string getLibrary(bool withDefault) const;
  bool isEnabled() const { return mEnabled; }
  // Database data is tool-generated content kept beside the sources; the
  // stand-in model creates none, so this is always false.
  bool isDbData() const { return false; }

  void setFileType(const HDDASrcFileType *type) { mType = type; }
  void setLibrary(const std::string &library) { mLibrary = library; }
  void setEnabled(bool enabled) { mEnabled = enabled; }

private:
  HADAFileSet *mFileSet;
  std::string mPath;
  const HDDASrcFileType *mType;
  std::string mLibrary;
  bool mEnabled = true;
};
