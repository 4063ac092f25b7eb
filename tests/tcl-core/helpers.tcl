# Shared by the tcl-core tests: the library under test and a capture of
# what C code writes to stdout.
set ::lib $::env(KELQ_PIC_TASKS_LIB)

set ::allCommands [lsort {
  ::korvane::add_files ::korvane::get_files ::korvane::debug::get_filesets
  ::korvane::debug::build_ip ::korvane::debug::generate_kernel_info
  ::korvane::debug::generate_vorbex_xml ::korvane::debug::get_dsas
  ::korvane::debug::save_project ::korvane::debug::kpqcontainer
  ::korvane::debug::get_runs ::korvane::debug::reset_run ::korvane::debug::get_run_status
  ::korvane::create_compute_unit ::korvane::create_opencl_binary ::korvane::create_kernel
  ::korvane::get_opencl_binary ::korvane::get_compute_units ::korvane::get_kernels
  ::korvane::map_connect ::korvane::add_device ::korvane::report_estimate
  ::korvane::build_system ::korvane::compile_host ::korvane::compile_emulation
  ::korvane::package_system ::korvane::run_emulation ::korvane::run_system
  ::korvane::create_solution ::korvane::current_solution ::korvane::open_solution
  ::korvane::help
}]

proc korvaneCommands {{interp {}}} {
  lsort [interp eval $interp {
    concat [info commands ::korvane::*] [info commands ::korvane::debug::*]
  }]
}

source [file join [file dirname [info script]] .. common capture.tcl]
proc captureStdout {script} { uplevel 1 [list printed $script] }
