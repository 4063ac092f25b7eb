// A kernel of the solution: a C, OpenCL C or IP kernel with its own file
// set. The kernel manager owns it; its file set belongs to the solution's
// file manager.
#pragma once

#include "HPIKernelTypes.h"

#include <string>

class HADAFileSet;
class HPIProject;

class HPIKernel {
public:
  enum KType : int { KT_Unknown = -1, KT_C = 0, KT_CLC = 1, KT_IP = 2 };

  // "c", "clc" or "ip"; any other word (also in other case) gives KT_Unknown.
  static KType getTypeFromString(const std::string &word);
  // The word of a type; the empty text for KT_Unknown.
  static std::string getTypeAsString(KType type);
  // The name of a kernel's file set.
  static std::string fileSetNameFor(const std::string &kernelName);

  HPIKernel(HPIProject *project, std::string name, KType type);
  HPIKernel(const HPIKernel &) = delete;
  HPIKernel &operator=(const HPIKernel &) = delete;

  HPIProject *getProject() const { return mProject; }
  const std::string &getName() const { return mName; }
  KType getKernelType() const { return mType; }

  // The kernel's file set, or null before its first file.
  HADAFileSet *getFileSet() const { return mFileSet; }
  HADAFileSet *createAndGetFileSet();
  void setFileSet(HADAFileSet *set) { mFileSet = set; }

  const std::string &getFlags() const { return mFlags; }
  void setFlags(const std::string &flags) { mFlags = flags; }
  const std::string &getMemPortDataWidth() const { return mMemPortDataWidth; }
  void setMemPortDataWidth(const std::string &w) { mMemPortDataWidth = w; }
  bool getMaxMemPorts() const { return mMaxMemPorts; }
  void setMaxMemPorts(bool on) { mMaxMemPorts = on; }
  HPIKernelTypes::ProfilerType getProfileType() const { return mProfileType; }
  void setProfileType(HPIKernelTypes::ProfilerType t) { mProfileType = t; }

  // The kernel's own folder is <kernelsDir>/<name>.
  void setKernelDirs(const std::string &kernelsDir);
  const std::string &getKernelDir() const { return mKernelDir; }
  // Unpacks a kernel object container into a new folder of the kernel's
  // folder, named after the container without its suffix; each of its
  // kernels lands in a folder of its name there. HEXError when the folder
  // is unset or taken, or the container is refused; nothing is left behind
  // then.
  void extractKPQ(const std::string &containerPath);
  const std::string &getExtractedKpq() const { return mExtractedKpq; }
  void setExtractedKpq(const std::string &path) { mExtractedKpq = path; }
  void setGeneratedKpq(const std::string &path) { mGeneratedKpq = path; }
  const std::string &getGeneratedKpq() const { return mGeneratedKpq; }

  // Name of the kernel's compile run for a flow word.
  std::string getDremcRunName(const std::string &flow) const;

  void setDirty(bool dirty);
  bool isDirty() const { return mDirty; }

private:
  HPIProject *mProject;
  std::string mName;
  KType mType;
  HADAFileSet *mFileSet = nullptr;
  std::string mFlags;
  std::string mMemPortDataWidth;
  bool mMaxMemPorts = false;
  HPIKernelTypes::ProfilerType mProfileType = HPIKernelTypes::PT_None;
  std::string mKernelDir;
  std::string mExtractedKpq;
  std::string mGeneratedKpq;
  bool mDirty = false;
};
