// A kernel instance inside an OpenCL binary; the binary owns it.
#pragma once

#include <string>
#include <utility>

// Ties a name to a kernel and to the binary that holds it. Both are plain pointers the unit does
// not own, so they must outlive its use.
class HPIClBinary;
class HPIKernel;

class HPIComputeUnit {
public:
  HPIComputeUnit(HPIClBinary *binary, HPIKernel *kernel, std::string name)
      : mBinary(binary), mKernel(kernel), mName(std::move(name)) {}
  // Not copyable, so a unit stays the single object its binary holds.
  HPIComputeUnit(const HPIComputeUnit &) = delete;
  HPIComputeUnit &operator=(const HPIComputeUnit &) = delete;

  HPIClBinary *getClBinary() const { return mBinary; }
  HPIKernel *getKernel() const { return mKernel; }
  const std::string &getName() const { return mName; }
  const std::string &getDebug() const { return mDebug; }
  void setDebug(const std::string &debug) { mDebug = debug; }

private:
  HPIClBinary *mBinary;
  HPIKernel *mKernel;
  std::string mName;
  std::string mDebug;
};
