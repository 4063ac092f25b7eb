// One source-file type of the type manager's table.
#pragma once

#include "HDDATypes.h"

#include <string>
#include <utility>

// Ties a type id to its display name and a flag for whether users may set it; no method changes
// these, so many files can share one object.
class HDDASrcFileType {
public:
  HDDASrcFileType(HDDATypes::SFTId id, std::string prettyName, bool userSettable)
      : mId(id), mPrettyName(std::move(prettyName)), mUserSettable(userSettable) {}

  HDDATypes::SFTId getId() const { return mId; }
  const std::string &getPrettyName() const { return mPrettyName; }
  bool isUserSettable() const { return mUserSettable; }

private:
  HDDATypes::SFTId mId;
  std::string mPrettyName;
  bool mUserSettable;
};
