// korvane::add_device against a solution that already has a device. No
// command sets a device yet, so the test sets it through the model and then
// drives the command from Tcl in the same process.
#include "HPIProjUtils.h"
#include "HPIProject.h"
#include "HVEXAPlatformUtils.h"

#include <gtest/gtest.h>
#include <tcl.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Checks which error a Tcl command gives once the open solution has a device. The suite setup runs
// once: it enters a scratch directory, loads the commands into a new interpreter, creates a
// solution and sets its platform through the model. The test then evaluates scripts in that same
// interpreter, which is static, like the directory, because setup and teardown are static.
class AddDeviceWithDevice : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    dir = fs::temp_directory_path() / ("kelq-device-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::current_path(dir);
    interp = Tcl_CreateInterp();
    ASSERT_EQ(eval("load {" KELQ_PIC_TASKS_PATH "}"), TCL_OK) << result();
    ASSERT_EQ(eval("korvane::create_solution -quiet -name withdev"), TCL_OK) << result();
    auto platforms = HVEXAPlatformUtils::getAllPlatforms();
    ASSERT_FALSE(platforms.empty());
    HPIProjUtils::getCurrentProjectOrError()->setHwPlatform(platforms.front());
  }
  static void TearDownTestSuite() {
    Tcl_DeleteInterp(interp);
    // Leaves the scratch directory before it is removed, so the process does not keep a deleted
    // working directory.
    fs::current_path(dir.parent_path());
    fs::remove_all(dir);
  }
  static int eval(const std::string &script) { return Tcl_Eval(interp, script.c_str()); }
  static std::string result() { return Tcl_GetStringResult(interp); }

  static Tcl_Interp *interp;
  static fs::path dir;
};

Tcl_Interp *AddDeviceWithDevice::interp = nullptr;
fs::path AddDeviceWithDevice::dir;

struct Case {
  const char *words;
  const char *text;
};

TEST_F(AddDeviceWithDevice, OptionChecksComeFirstThenTheDeviceCheck) {
  // The first two calls have valid options and reach the device check; the last two break an
  // option rule and must report that instead, although a device is set.
  const Case cases[] = {
      {"korvane::add_device -vbnv a:b:c:1",
       "A device has already been added. Currently, only one device is supported per solution."},
      {"korvane::add_device -vendor v -version 1",
       "A device has already been added. Currently, only one device is supported per solution."},
      {"korvane::add_device a:b:c:1 -name n",
       "The add_devices command can only be used with '-vbnv' or '-name', but not both."},
      {"korvane::add_device -version 1",
       "The add_devices command must be used exclusively with '-vbnv' or exclusively with some "
       "combination of '-vendor', '-board', and '-name'."},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(eval(c.words), TCL_ERROR) << c.words;
    EXPECT_EQ(result(), c.text) << c.words;
  }
  // The refused calls must not have cleared the device set in the setup.
  EXPECT_NE(HPIProjUtils::getCurrentHwPlatform(), nullptr);
}

} // namespace
