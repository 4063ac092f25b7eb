// An OpenCL binary of the solution, holding compute units in creation
// order. The binary manager owns it.
#pragma once

#include "HSTFwdIter.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class HPIComputeUnit;
class HPIKernel;
class HPIProject;

class HPIClBinary {
public:
  HPIClBinary(HPIProject *project, std::string name, std::string target);
  ~HPIClBinary();
  HPIClBinary(const HPIClBinary &) = delete;
  HPIClBinary &operator=(const HPIClBinary &) = delete;

  HPIProject *getProject() const { return mProject; }
  const std::string &getName() const { return mName; }
  // The VBNV of the device the binary targets; empty for the solution's.
  const std::string &getTarget() const { return mTarget; }
  const std::string &getRegion() const { return mRegion; }
  void setRegion(const std::string &region) { mRegion = region; }

  // HEXError for an unusable or taken name, or a kernel of another
  // solution.
  HPIComputeUnit *createComputeUnit(HPIKernel *kernel, const std::string &name);
  HPIComputeUnit *getComputeUnit(const std::string &name) const;
  std::size_t computeUnitCount() const { return mUnits.size(); }
  // A new iterator the caller deletes.
  HSTFwdIter<HPIComputeUnit *> *createComputeUnitIter() const;
  // Calls visit(unit) for each compute unit in creation order, without a
  // snapshot: visit must not create units of this binary.
  template <class Visit> void forEachComputeUnit(Visit visit) const {
    for (const auto &u : mUnits)
      visit(u.get());
  }

  // Name of the binary's link run for a flow word.
  std::string getDremcRunName(const std::string &flow) const;

private:
  HPIProject *mProject;
  std::string mName;
  std::string mTarget;
  std::string mRegion;
  std::vector<std::unique_ptr<HPIComputeUnit>> mUnits;
};
