// The type manager: one table from file suffix to source-file type.
#pragma once

#include "HDDASrcFileType.h"

#include <string>
#include <vector>

class HDDATypeMgr {
public:
  static HDDATypeMgr *getGlobal();

  // The type a file gets from its name's suffix (case-insensitive); files
  // of unknown suffix are data files (26). Never null.
  const HDDASrcFileType *getDefaultSFT(const std::string &fileName) const;
  // The type with that pretty name, or null.
  const HDDASrcFileType *getSFTForPrettyName(const std::string &name) const;
  // The type with that id, or null.
  const HDDASrcFileType *getSFTForId(int id) const;
  const std::vector<const HDDASrcFileType *> &getAllTypes() const { return mTypes; }
  // The library a new source file gets.
  std::string getDefaultLibrary() const { return "qen_defaultlib"; }

private:
  HDDATypeMgr();
  std::vector<const HDDASrcFileType *> mTypes;
};
