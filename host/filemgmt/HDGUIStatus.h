// Progress and cancel state of a long operation started from a task. The
// file-set model only checks for a cancel request between files.
#pragma once

class HDGUIStatus {
public:
  void requestCancel() { mCancelled = true; }
  bool isCancelled() const { return mCancelled; }

private:
  bool mCancelled = false;
};
