// Writes the description of a C or OpenCL C kernel of an OpenCL binary:
// its name and type, the ports (C) or arguments (OpenCL C) of its function
// as its sources define them, and its compute units in the binary. The file
// is <build folder>/kernel_info/<binary>/<kernel>/kernel.xml, written
// whole or not at all, and is what a kernel object container takes as a
// kernel's kernel.xml.
#pragma once

#include <string>

class HPIClBinary;
class HPIKernel;

class HPIKernelInfoXmlGenerator {
public:
  HPIKernelInfoXmlGenerator(HPIClBinary *binary, HPIKernel *kernel);

  // True when the file was written; otherwise false, with the reason in
  // getFailureReason() and any earlier file left as it was.
  bool generate();
  const std::string &getFailureReason() const { return mFailureReason; }
  // Where generate() writes (empty without a binary or a kernel).
  std::string getOutputPath() const;

private:
  bool fail(const std::string &reason);

  HPIClBinary *mBinary;
  HPIKernel *mKernel;
  std::string mFailureReason;
};
