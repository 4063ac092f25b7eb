/*
 * Checks that names which become files or folders pass one common check, whichever call creates
 * the object. A bad name shows in three ways: an exception from createSolution and the kernel
 * manager, a bare null from HPITaskUtils::createKernel, and null with an error text from the
 * binary and compute unit calls. The order of calls matters, since kernels and binaries need an
 * open solution and a compute unit needs both a kernel and a binary. All of this goes through the
 * global project manager, which the fixture closes around each test.
 */
#include "ModelFixture.h"

#include "HEXError.h"
#include "HPIClBinary.h"
#include "HPIClBinaryMgr.h"
#include "HPIKernelMgr.h"
#include "HPINames.h"
#include "HPIProject.h"
#include "HPIProjectMgr.h"
#include "HPITaskUtils.h"

namespace {

struct NameCase {
  const char *label;
  std::string name;
  const char *problem; // part of the error text; null when the name is fine
};

// Prints the label and not the name, which may be empty or hold a NUL.
void PrintTo(const NameCase &c, std::ostream *os) { *os << c.label; }
// Joins the fixture with the parameter interface alone, because TestWithParam would bring in a
// second Test base class.
class NameCheckTest : public ModelFixture, public ::testing::WithParamInterface<NameCase> {};

// Every kind of object whose name becomes a file or folder gets the same
// check, from the model's own creation calls.
TEST_P(NameCheckTest, AppliesToEveryFileFormingName) {
  const NameCase &c = GetParam();
  // Runs create and expects success when the case has no problem text. Otherwise it expects a
  // HEXError whose text holds both the kind of object and the problem.
  auto expectOutcome = [&](const char *kind, auto create) {
    SCOPED_TRACE(std::string(kind) + " / " + c.label);
    if (!c.problem) {
      EXPECT_NO_THROW(create());
      return;
    }
    try {
      create();
      ADD_FAILURE() << "accepted";
    } catch (const HEXError &e) {
      const std::string text = e.what();
      EXPECT_NE(text.find(std::string("Invalid ") + kind + " name"), std::string::npos) << text;
      EXPECT_NE(text.find(c.problem), std::string::npos) << text;
      EXPECT_EQ(text.find('\0'), std::string::npos);
    }
  };
  expectOutcome("solution", [&] { HPITaskUtils::createSolution(c.name, mDir.string(), false, false); });

  // The creation call the commands use gives null, without a reason.
  HPITaskUtils::createSolution("host_sol", mDir.string(), true, false);
  // Null has to come back exactly when the case has a problem, so one comparison covers good and
  // bad names.
  EXPECT_EQ(HPITaskUtils::createKernel(c.name, HPIKernel::KT_C) == nullptr, c.problem != nullptr) << c.label;
  // Starts again with an empty solution of the same name. A good name was just used for a kernel,
  // and creating it once more would be refused as taken.
  HPIProject *host = HPITaskUtils::createSolution("host_sol", mDir.string(), true, false);
  expectOutcome("kernel", [&] { host->getKernelMgr()->createKernel(c.name, HPIKernel::KT_C); });

  // The binary and compute-unit calls report through their error text.
  std::string error;
  HPIClBinary *b = HPITaskUtils::createBinary(c.name, "", true, error);
  EXPECT_EQ(b == nullptr, c.problem != nullptr) << c.label;
  if (c.problem) {
    EXPECT_NE(error.find("Invalid OpenCL binary name"), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }

  // The kernel and the binary get good names, so that only the compute unit's own name can cause a
  // refusal.
  HPIKernel *k = HPITaskUtils::createKernel("k_for_cu", HPIKernel::KT_C);
  HPIClBinary *holder = HPITaskUtils::createBinary("holder", "", true, error);
  ASSERT_NE(holder, nullptr) << error;
  // Cleared so that the text checked below can only come from the compute unit call.
  error.clear();
  EXPECT_EQ(HPITaskUtils::createComputeUnit(holder, k, c.name, true, error) == nullptr, c.problem != nullptr);
  if (c.problem) {
    EXPECT_NE(error.find("Invalid compute unit name"), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
}

// Three dots are fine because only '.' and '..' have a special meaning as folder names. A leading
// dot, spaces and UTF-8 bytes are accepted as well.
INSTANTIATE_TEST_SUITE_P(Table, NameCheckTest,
                         ::testing::Values(NameCase{"empty", "", "must not be empty"},
                                           NameCase{"dot", ".", "'.' and '..' cannot be used"},
                                           NameCase{"dotdot", "..", "'.' and '..' cannot be used"},
                                           NameCase{"slash", "a/b", "must not contain '/' or '\\'"},
                                           NameCase{"leading_slash", "/abs", "must not contain '/' or '\\'"},
                                           NameCase{"backslash", "a\\b", "must not contain '/' or '\\'"},
                                           NameCase{"nul", std::string("a\0b", 3), "NUL character"},
                                           NameCase{"three_dots", "...", nullptr},
                                           NameCase{"dotted", ".hidden.v2", nullptr},
                                           NameCase{"spaces_utf8", "my k\xc3\xa9rnel 1", nullptr}),
                         [](const ::testing::TestParamInfo<NameCase> &info) { return info.param.label; });

TEST(NameCheck, NulIsShownVisibly) {
  // The NUL is shown as a backslash and a 0, since a raw one would cut the message short wherever
  // it is read as a C string.
  EXPECT_EQ(HPINames::fileNameProblem("kernel", std::string("a\0b", 3)),
            "Invalid kernel name 'a\\0b': the name must not contain a NUL character");
  EXPECT_EQ(HPINames::fileNameProblem("kernel", "ok"), "");
}

TEST_F(ModelFixture, TakenNamesAreRefused) {
  HPITaskUtils::createSolution("s", mDir.string(), true, false);
  HPIKernel *k = HPITaskUtils::createKernel("k", HPIKernel::KT_C);
  // The kernel type differs from the first one, so it is the name alone that makes this a
  // duplicate. The same clash gives null here and an exception from the manager below.
  EXPECT_EQ(HPITaskUtils::createKernel("k", HPIKernel::KT_CLC), nullptr);
  EXPECT_THROW(HPIProjectMgr::getGlobalMgr()->getCurrentProject()->getKernelMgr()->createKernel("k", HPIKernel::KT_CLC),
               HEXError);
  std::string error;
  HPIClBinary *b = HPITaskUtils::createBinary("b", "", true, error);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(HPITaskUtils::createBinary("b", "", true, error), nullptr);
  EXPECT_NE(error.find("already exists"), std::string::npos) << error;
  ASSERT_NE(HPITaskUtils::createComputeUnit(b, k, "cu", true, error), nullptr);
  EXPECT_EQ(HPITaskUtils::createComputeUnit(b, k, "cu", true, error), nullptr);
  EXPECT_NE(error.find("already has a compute unit named 'cu'"), std::string::npos) << error;
  // Names are compared exactly.
  EXPECT_NE(HPITaskUtils::createKernel("K", HPIKernel::KT_C), nullptr);
  // The trailing space is not trimmed, so this name finds nothing even though k exists.
  EXPECT_EQ(HPIProjectMgr::getGlobalMgr()->getCurrentProject()->getKernelMgr()->getKernel("k "), nullptr);
}

} // namespace
