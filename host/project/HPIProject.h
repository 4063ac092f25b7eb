// The solution: name, folder, device, settings, and the managers of its
// files, kernels, binaries and runs. Its file is
// <parentDir>/<name>/<name>.spr.
#pragma once

#include "HPIProjectAttrs.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HADAFileMgr;
class HADAFileSet;
class HPIClBinaryMgr;
class HPIKernelMgr;
class HPIProjRunMgr;
class HPLPlatform;

class HPIProject {
public:
  // The name of the solution's host source set.
  static const char *hostSrcSetName() { return "host"; }
  static float getDefaultCompilerMargin() { return 15.0f; }
  static std::uint16_t getDefaultNumJobs() { return 1; }
  // The solution file of a solution named name in parentDir.
  static std::string solutionFilePath(const std::string &parentDir, const std::string &name);

  // The name must pass the file-name check (HEXError otherwise). A relative
  // parentDir is taken from the working directory now: the solution's files
  // stay where they are when the working directory changes later.
  HPIProject(std::string name, std::string parentDir);
  ~HPIProject();
  HPIProject(const HPIProject &) = delete;
  HPIProject &operator=(const HPIProject &) = delete;

  const std::string &getName() const { return mName; }
  // The folder as it was given.
  const std::string &getParentDir() const { return mParentDir; }
  std::string getProjectDir() const;
  std::string getProjectFile() const;
  std::string getKernelsDir() const;
  std::string getBuildDir() const;
  std::string getEmConfigDir() const;
  std::string getRptDir() const;

  HADAFileMgr *getFileMgr() const { return mFileMgr.get(); }
  HPIKernelMgr *getKernelMgr() const { return mKernelMgr.get(); }
  HPIClBinaryMgr *getClBinaryMgr() const { return mClBinaryMgr.get(); }
  HPIProjRunMgr *getRunMgr() const { return mRunMgr.get(); }
  HPIProjectAttrs *getProjectAttrs() { return &mAttrs; }
  const HPIProjectAttrs *getProjectAttrs() const { return &mAttrs; }

  // The host source set, or null before the first host file.
  HADAFileSet *getHostSrcSet() const;
  HADAFileSet *createAndGetHostSrcSet();

  // The device, a catalogue platform, or null.
  HPLPlatform *getHwPlatform() const { return mPlatform; }
  void setHwPlatform(HPLPlatform *platform) { mPlatform = platform; }

  const std::string &getHostCflags() const { return mHostCflags; }
  void setHostCflags(const std::string &v) { mHostCflags = v; }
  const std::string &getPowerPcHostCflags() const { return mPpcHostCflags; }
  void setPowerPcHostCflags(const std::string &v) { mPpcHostCflags = v; }
  std::uint16_t getNumJobs() const { return mNumJobs; }
  void setNumJobs(std::uint16_t n) { mNumJobs = n; }
  const std::string &getLsfString() const { return mLsfString; }
  void setLsfString(const std::string &v) { mLsfString = v; }
  bool getGccHostCompile() const { return mGccHostCompile; }
  void setGccHostCompile(bool on) { mGccHostCompile = on; }
  float getKernelCompilerMargin() const { return mKernelCompilerMargin; }
  void setKernelCompilerMargin(float m) { mKernelCompilerMargin = m; }
  const std::string &getHlsPreTcl() const { return mHlsPreTcl; }
  void setHlsPreTcl(const std::string &v) { mHlsPreTcl = v; }
  const std::string &getHlsPostTcl() const { return mHlsPostTcl; }
  void setHlsPostTcl(const std::string &v) { mHlsPostTcl = v; }

  // Files that a replaced solution of the same name and folder had put into
  // this solution's folder. The first save over that solution removes them,
  // and the folders they leave empty; nothing else is ever deleted.
  void addReplacedOwnedFile(const std::string &path) { mReplacedOwnedFiles.push_back(path); }
  std::vector<std::string> takeReplacedOwnedFiles() { return std::move(mReplacedOwnedFiles); }

  bool isDirty() const { return mDirty; }
  void setDirty(bool dirty) { mDirty = dirty; }
  // True while this is the manager's open solution.
  bool isOpen() const { return mOpen; }
  void setOpen(bool open) { mOpen = open; }

private:
  std::string mName;
  std::string mParentDir;
  std::string mAbsParentDir;
  std::unique_ptr<HADAFileMgr> mFileMgr;
  std::unique_ptr<HPIKernelMgr> mKernelMgr;
  std::unique_ptr<HPIClBinaryMgr> mClBinaryMgr;
  std::unique_ptr<HPIProjRunMgr> mRunMgr;
  HPIProjectAttrs mAttrs;
  HPLPlatform *mPlatform = nullptr;
  std::string mHostCflags;
  std::string mPpcHostCflags;
  std::uint16_t mNumJobs = getDefaultNumJobs();
  std::string mLsfString;
  bool mGccHostCompile = false;
  float mKernelCompilerMargin = getDefaultCompilerMargin();
  std::string mHlsPreTcl;
  std::string mHlsPostTcl;
  std::vector<std::string> mReplacedOwnedFiles;
  bool mDirty = false;
  bool mOpen = false;
};
