# Shared by the tcl-runs tests: the library and the test-only run helpers,
# a scratch folder per test file, and the fixture solution with its runs.
# Inside the tool shell the library is loaded already.
if {![llength [info commands ::korvane::create_solution]]} {
  load $::env(KELQ_PIC_TASKS_LIB)
}
load $::env(KELQ_RUNS_TEST_LIB) Kelq_runs_test

source [file join [file dirname [info script]] .. common solution_helpers.tcl]

testConstraint haveShell [expr {[info exists ::env(KELQ_SHELL)] && [file executable $::env(KELQ_SHELL)]}]


# Moves a file's modification time on, as an edit would.
proc edit {file} {
  file mtime $file [expr {[file mtime $file] + 10}]
}

# The fixture: solution "sol" with host file src/main.cpp, C kernel k1
# (src/k1.c), OpenCL C kernel k2 (src/k2.cl), kernel k3 in no binary, and
# binary b1 holding k1 and k2. Runs, in creation order: host_compile, then
# for sw_emu and hw_emu each the compile runs of k1 and k2 and the link run
# of b1. The sw_emu runs and the host run have completed.
proc fixture {} {
  kelqruns::param compiler.enableDremcRuns true
  kelqruns::param tcl.disableCollections false
  touch src/main.cpp src/k1.c src/k2.cl
  korvane::create_solution -quiet -name sol -force
  korvane::add_files -quiet src/main.cpp
  set k1 [korvane::create_kernel -quiet -type c k1]
  set k2 [korvane::create_kernel -quiet -type clc k2]
  korvane::create_kernel -quiet k3
  korvane::add_files -quiet -kernel $k1 src/k1.c
  korvane::add_files -quiet -kernel $k2 src/k2.cl
  korvane::create_opencl_binary -quiet b1
  korvane::create_compute_unit -quiet -opencl_binary b1 -kernel $k1 -name cu1
  korvane::create_compute_unit -quiet -opencl_binary b1 -kernel $k2 -name cu2
  kelqruns::host
  kelqruns::link b1 sw_emu
  kelqruns::link b1 hw_emu
  foreach run {host_compile compile_k1_sw_emu compile_k2_sw_emu link_b1_sw_emu} {
    kelqruns::step $run completed
  }
  kelqruns::save
}

# Writes a script for the tool shell and returns its path.
proc shellScript {name body} {
  set path [file join $::scratch $name]
  set fh [open $path w]
  puts $fh $body
  close $fh
  return $path
}
