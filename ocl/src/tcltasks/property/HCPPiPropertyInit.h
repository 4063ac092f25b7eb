// Property definition groups, one per object type.
#pragma once

namespace HCPPiPropertyInit {
struct file {
  static void init();
};
struct project {
  static void init();
};
struct clbinary {
  static void init();
};
struct compute_unit {
  static void init();
};
struct kernel {
  static void init();
};
struct run {
  static void init();
};
} // namespace HCPPiPropertyInit
