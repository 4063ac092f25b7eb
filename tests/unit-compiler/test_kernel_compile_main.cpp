// HPIKernelCompileMain: the constructor builds each binary for the flow;
// compile() tells whether that worked and why not.
#include "HADAFileSet.h"
#include "HDDASrcFile.h"
#include "HDDATypeMgr.h"
#include "HPIClBinary.h"
#include "HPIClBinaryMgr.h"
#include "HPIKernel.h"
#include "HPIKernelCompileMain.h"
#include "HPIKernelMgr.h"
#include "HPIPathMgr.h"
#include "HPIProject.h"
#include "HPIProjectMgr.h"
#include "HVEXAPlatformUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary directory and a new project in the global project manager,
// holding one binary 'bin' that starts without compute units. TearDown closes the project first
// and deletes the directory after it, so no open project points at removed files.
class KernelCompileMainTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "kelq_compile_XXXXXX").string();
    // mkdtemp writes the final name over the trailing X characters in the buffer it is given, so
    // the path must be a writable string and dir can be set only afterwards.
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir = templ;
    project = HPIProjectMgr::getGlobalMgr()->createProject("sol", dir.string(), true);
    project->setHwPlatform(HVEXAPlatformUtils::getAllPlatforms().front());
    binary = project->getClBinaryMgr()->createClBinary("bin", "");
  }
  void TearDown() override {
    HPIProjectMgr::getGlobalMgr()->closeProject();
    fs::remove_all(dir);
  }
  // A kernel of the given type with one file of that name (none for "").
  HPIKernel *kernel(const std::string &name, HPIKernel::KType type, const std::string &file) {
    // With an empty file name the file set is never requested here, so the kernel reaches the
    // driver with no source added by this helper.
    HPIKernel *k = project->getKernelMgr()->createKernel(name, type);
    if (!file.empty()) {
      const fs::path p = dir / file;
      std::ofstream(p) << "void f() {}\n";
      // The source type comes from the file name, so the name alone decides the case: "k.cpp" and
      // "k.h" hold the same text but give a kernel with and without a C/C++ source.
      k->createAndGetFileSet()->addSrcFile(p.string(), HDDATypeMgr::getGlobal()->getDefaultSFT(p.string()), "", true);
    }
    return k;
  }
  // The flow is part of the build directory, so a result for one flow cannot satisfy a check for
  // another.
  std::string builtFile(HPICTypes::CompilerFlowType kind) const {
    return (fs::path(HPIPathMgr::getBinaryBuildDir(project, kind, "bin")) / "bin.qbin").string();
  }

  fs::path dir;
  HPIProject *project = nullptr;
  HPIClBinary *binary = nullptr;
};

TEST_F(KernelCompileMainTest, BuildsTheManifestInTheConstructor) {
  binary->createComputeUnit(kernel("k", HPIKernel::KT_C, "k.cpp"), "cu");
  HPIKernelCompileMain driver(HPICTypes::CFT_HardwareEmulation, binary);
  // This check stands before compile() because the file must already exist once the constructor
  // returns; compile() only reports the outcome.
  ASSERT_TRUE(fs::exists(builtFile(HPICTypes::CFT_HardwareEmulation)));
  EXPECT_TRUE(driver.compile()) << driver.getFailureReason();
  std::ifstream in(builtFile(HPICTypes::CFT_HardwareEmulation));
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\"compute_units\""), std::string::npos);
  EXPECT_NE(text.str().find("\"flow\": \"hardware\""), std::string::npos);
}

struct FailCase {
  const char *name;
  HPIKernel::KType type;
  const char *file;
  const char *reason;
};
void PrintTo(const FailCase &c, std::ostream *os) { *os << c.name; }

class KernelCompileMainFails : public KernelCompileMainTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(KernelCompileMainFails, CompileIsFalseWithTheReason) {
  const FailCase &c = GetParam();
  // An earlier good build of the binary must not be taken for this one.
  { HPIKernelCompileMain earlier(HPICTypes::CFT_CpuEmulation, binary); }
  // The binary has no compute unit yet, so this first build succeeds and leaves a file behind.
  // Without that file the last check of the test would pass even if a failed build removed
  // nothing.
  ASSERT_TRUE(fs::exists(builtFile(HPICTypes::CFT_CpuEmulation)));
  binary->createComputeUnit(kernel("k", c.type, c.file), "cu");
  HPIKernelCompileMain driver(HPICTypes::CFT_CpuEmulation, binary);
  EXPECT_FALSE(driver.compile());
  EXPECT_EQ(driver.getFailureReason(),
            std::string("OpenCL binary 'bin' was not built for the 'cpu' flow: ") + c.reason);
  EXPECT_FALSE(fs::exists(builtFile(HPICTypes::CFT_CpuEmulation)));
}

INSTANTIATE_TEST_SUITE_P(
    Kernels, KernelCompileMainFails,
    ::testing::Values(FailCase{"CWithoutFiles", HPIKernel::KT_C, "", "kernel 'k' has no C/C++ source file"},
                      FailCase{"CWithOnlyAHeader", HPIKernel::KT_C, "k.h", "kernel 'k' has no C/C++ source file"},
                      FailCase{"ClcWithACSource", HPIKernel::KT_CLC, "k.cpp", "kernel 'k' has no OpenCL C source file"},
                      FailCase{"IpWithoutContainer", HPIKernel::KT_IP, "",
                               "kernel 'k' has no kernel object container file"}),
    [](const ::testing::TestParamInfo<FailCase> &info) { return std::string(info.param.name); });

TEST_F(KernelCompileMainTest, NoDeviceFails) {
  // This takes back the platform that SetUp gave the project, so neither the binary nor the
  // project can supply a device.
  project->setHwPlatform(nullptr);
  HPIKernelCompileMain driver(HPICTypes::CFT_System, binary);
  EXPECT_FALSE(driver.compile());
  EXPECT_EQ(driver.getFailureReason(),
            "OpenCL binary 'bin' was not built for the 'system' flow: OpenCL binary 'bin' has no device, and the "
            "solution has none");
}

TEST_F(KernelCompileMainTest, NoBinariesSucceed) {
  // An empty list has nothing that can fail, and that counts as success.
  HPIKernelCompileMain driver(HPICTypes::CFT_CpuEmulation, std::vector<HPIClBinary *>{});
  EXPECT_TRUE(driver.compile());
}

} // namespace
