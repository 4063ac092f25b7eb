// Creation operations the commands call. A returned object already belongs
// to the open solution.
#pragma once

#include "HPIKernel.h"

#include <string>

class HPIClBinary;
class HPIComputeUnit;
class HPIProject;

namespace HPITaskUtils {

// A new solution named name in dir. With makeCurrent it becomes the open
// solution. The solution file is replaced when saved either way; with force
// the first save also removes the container copies that the solution it
// replaces kept in its kernels folder, and the folders they leave empty; a
// link on the way there is removed as a link, never followed. No other file
// or folder is ever deleted. Throws HEXError for an unusable
// name.
HPIProject *createSolution(const std::string &name, const std::string &dir, bool makeCurrent, bool force);

// A new kernel of the open solution, or null, without a reason, when the
// name is unusable or taken or the type unknown. Throws HEXError when no
// solution is open.
HPIKernel *createKernel(const std::string &name, HPIKernel::KType type);

// A new OpenCL binary of the open solution, for device (a VBNV of the
// catalogue; empty for the solution's device). Null on failure with the
// reason in error. The third argument is reserved.
HPIClBinary *createBinary(const std::string &name, const std::string &device, bool reserved, std::string &error);

// A new compute unit of kernel in binary, both of the open solution. Null
// on failure with the reason in error. The fourth argument is reserved.
HPIComputeUnit *createComputeUnit(HPIClBinary *binary, HPIKernel *kernel, const std::string &name, bool reserved,
                                  std::string &error);

// The estimate of the build resources of the open solution's binaries,
// kernels and compute units, as a text report in a file: file as given
// when fileGiven, else <rpt_dir>/<file>.qtxt. An existing report is
// returned as it stands unless regenerate. The file is written whole or
// not at all; a folder, the solution file and the solution's own sources
// are refused. True with the text in report, or false with the reason in
// error. quiet and the last argument are reserved.
bool reportEstimate(const std::string &file, bool fileGiven, bool regenerate, bool quiet, std::string &report,
                    std::string &error, const std::string &reserved);

// Settings of the open solution (HEXError when none is open).
void setKernelCompilerMargin(float margin);
void setHlsPreTcl(const std::string &script);
void setHlsPostTcl(const std::string &script);

} // namespace HPITaskUtils
