// Loading into two interpreters and running Tcl's exit handlers: every
// command is unregistered once, group by group in start-up order. Tcl is
// finalised here, so this binary holds this one test only.
#include "task_manager.h"

#include <tcl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

extern "C" int Kelq_pic_tasks_Init(Tcl_Interp *interp);

TEST(ExitHandler, UnregistersEveryCommandOnceInStartUpOrder) {
  Tcl_FindExecutable("exit_test");
  Tcl_Interp *first = Tcl_CreateInterp();
  Tcl_Interp *second = Tcl_CreateInterp();
  Tcl_SetResult(first, const_cast<char *>("untouched"), TCL_STATIC);
  ASSERT_EQ(Kelq_pic_tasks_Init(first), TCL_OK);
  EXPECT_STREQ(Tcl_GetStringResult(first), "untouched");
  ASSERT_EQ(Kelq_pic_tasks_Init(second), TCL_OK);
  const std::vector<std::string> order = brx::tcltasks::task_manager::registeredNames(first);
  ASSERT_EQ(order.size(), 31u);
  EXPECT_EQ(brx::tcltasks::task_manager::registeredNames(second), order);

  Tcl_Finalize();

  EXPECT_EQ(brx::tcltasks::task_manager::unregisterLog(), order);
  const std::vector<std::string> groupsInOrder = {
      "korvane::add_files",  "korvane::debug::build_ip", "korvane::create_compute_unit",
      "korvane::add_device", "korvane::report_estimate", "korvane::create_solution",
      "korvane::help"};
  std::size_t at = 0;
  for (const std::string &head : groupsInOrder) {
    while (at < order.size() && order[at] != head)
      ++at;
    EXPECT_LT(at, order.size()) << head << " out of start-up order";
  }
  EXPECT_EQ(order.back(), "korvane::help");
}
