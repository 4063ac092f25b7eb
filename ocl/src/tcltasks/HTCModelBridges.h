// The bridge of each model type Tcl sees: how it is shown, and what a Tcl
// value that the native cache does not hold stands for. Binaries and runs
// may be named; the solution is whichever is open; the other types take
// only their own Tcl objects.
#pragma once

#include "HADAFileSet.h"
#include "HAXPExpRunBase.h"
#include "HDDASrcFile.h"
#include "HTCErrors.h"
#include "HPIClBinary.h"
#include "HPIClBinaryMgr.h"
#include "HPIComputeUnit.h"
#include "HPIExpRun.h"
#include "HPIKernel.h"
#include "HPIProjRunMgr.h"
#include "HPIProjUtils.h"
#include "HPIProject.h"
#include "HPIProjectMgr.h"
#include "HPLPlatform.h"
#include "HTCTaskHelpers.h"
#include "model_bridge.h"

#include <cstdint>
#include <memory>
#include <string>

namespace brx {
namespace tcltasks {
namespace detail {

// Changes whenever the open solution is replaced or closed.
inline std::uint64_t solution_epoch() { return HPIProjectMgr::getGlobalMgr()->getGeneration(); }

// Objects that live inside a solution.
template <class T> struct solution_object_bridge {
  // The bridges of solution objects inherit these three functions; a bridge that does not must
  // supply the same three itself, as the platform's does.
  static std::uint64_t epoch() { return solution_epoch(); }
  static bool in_open_solution(T object) { return HPIProjUtils::isInOpenProject(object); }
  // The type is erased to const void, so a caller can keep the handle without knowing what it
  // holds, and each bridge has the same signature.
  static std::shared_ptr<const void> hold() { return HPIProjectMgr::getGlobalMgr()->holdOpen(); }
};

template <> struct model_bridge<HPIComputeUnit *> : solution_object_bridge<HPIComputeUnit *> {
  static constexpr const char *noun = "compute unit";
  static std::string display_text(HPIComputeUnit *unit) { return HTCTaskHelpers::exportPathForTcl(unit->getName()); }
  // A name gives null here, while the kernel, source file, file set and platform bridges throw
  // not_implemented. Code that works over all bridges has to handle both outcomes.
  static HPIComputeUnit *from_name(const std::string &) { return nullptr; }
};

template <> struct model_bridge<HPIKernel *> : solution_object_bridge<HPIKernel *> {
  static constexpr const char *noun = "kernel";
  static std::string display_text(HPIKernel *kernel) { return HTCTaskHelpers::exportPathForTcl(kernel->getName()); }
  static HPIKernel *from_name(const std::string &) { throw HTCErrors::not_implemented(); }
};

template <> struct model_bridge<HPIClBinary *> : solution_object_bridge<HPIClBinary *> {
  static constexpr const char *noun = "OpenCL binary";
  static std::string display_text(HPIClBinary *binary) { return HTCTaskHelpers::exportPathForTcl(binary->getName()); }
  static HPIClBinary *from_name(const std::string &name) {
    // Looked up in the current solution at the time of the call. The manager's answer is passed on
    // as it is, with no check here.
    return HPIProjUtils::getCurrentProjectOrError()->getClBinaryMgr()->getClBinary(name);
  }
};

template <> struct model_bridge<HPIExpRun *> : solution_object_bridge<HPIExpRun *> {
  static constexpr const char *noun = "run";
  // The cast selects getName as seen through the const base class. The text goes out as it is,
  // without the path export used for binaries and kernels.
  static std::string display_text(HPIExpRun *run) { return static_cast<const HAXPExpRunBase *>(run)->getName(); }
  static HPIExpRun *from_name(const std::string &name) {
    // As for binaries, the current solution is fetched first and its run manager's answer is
    // returned unchecked.
    return HPIProjUtils::getCurrentProjectOrError()->getRunMgr()->getRun(name);
  }
};

template <> struct model_bridge<HDDASrcFile *> : solution_object_bridge<HDDASrcFile *> {
  static constexpr const char *noun = "source file";
  static std::string display_text(HDDASrcFile *file) { return HTCTaskHelpers::exportPathForTcl(file->getName()); }
  static HDDASrcFile *from_name(const std::string &) { throw HTCErrors::not_implemented(); }
};

template <> struct model_bridge<HADAFileSet *> : solution_object_bridge<HADAFileSet *> {
  static constexpr const char *noun = "file set";
  // Shown as the plain name, unlike a source file, whose name goes through the path export.
  static std::string display_text(HADAFileSet *set) { return set->getName(); }
  static HADAFileSet *from_name(const std::string &) { throw HTCErrors::not_implemented(); }
};

template <> struct model_bridge<HPIProject *> : solution_object_bridge<HPIProject *> {
  static constexpr const char *noun = "solution";
  static std::string display_text(HPIProject *project) { return HTCTaskHelpers::exportPathForTcl(project->getName()); }
  // The word itself is ignored: "a" and "b" both give the current solution, so a result does not
  // show that the name matched.
  static HPIProject *from_name(const std::string &) { return HPIProjUtils::getCurrentProjectOrError(); }
};

// Platforms belong to the device catalogue, which outlives every solution.
template <> struct model_bridge<HPLPlatform *> {
  static constexpr const char *noun = "platform";
  // A constant, so a change of solution never makes a platform look out of date.
  static std::uint64_t epoch() { return 0; }
  // True for any pointer, without looking at it, because a platform does not depend on which
  // solution is open.
  static bool in_open_solution(HPLPlatform *) { return true; }
  // An empty handle, as there is no solution to keep open for a platform.
  static std::shared_ptr<const void> hold() { return {}; }
  // Identified by its VBNV text, put through the brace helper instead of the path export.
  static std::string display_text(HPLPlatform *platform) { return HTCTaskHelpers::brace(platform->getVBNV()); }
  static HPLPlatform *from_name(const std::string &) { throw HTCErrors::not_implemented(); }
};

} // namespace detail
} // namespace tcltasks
} // namespace brx
