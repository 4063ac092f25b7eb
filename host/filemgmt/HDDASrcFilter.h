// Which source files an iterator yields. With no types added every type
// passes.
#pragma once

#include <set>

class HDDASrcFile;

class HDDASrcFilter {
public:
  void setExcludeDisabled(bool on) { mExcludeDisabled = on; }
  void setExcludeDbData(bool on) { mExcludeDbData = on; }
  // Only files a user sees; the stand-in model has no hidden files.
  void setIsVisableFilter(bool on) { mVisibleOnly = on; }
  // Also look into composite sources; the stand-in has none, so it only
  // records the request.
  void setExamineCompositeSrcs(bool on) { mExamineComposite = on; }
  void addSFType(int id) { mTypes.insert(id); }

  bool getExamineCompositeSrcs() const { return mExamineComposite; }
  bool passes(const HDDASrcFile &file) const;

private:
  bool mExcludeDisabled = false;
  bool mExcludeDbData = false;
  bool mVisibleOnly = false;
  bool mExamineComposite = false;
  std::set<int> mTypes;
};
