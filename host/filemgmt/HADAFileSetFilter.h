// Which file sets a file-set iterator yields.
#pragma once

class HADAFileSetFilter {
public:
  void setExcludeDisabled(bool on) { mExcludeDisabled = on; }
  bool getExcludeDisabled() const { return mExcludeDisabled; }

private:
  bool mExcludeDisabled = false;
};
