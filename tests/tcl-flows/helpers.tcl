# Shared by the tcl-flows tests: the library and the test helpers, a
# scratch folder per test file, the fixture solution with a real host
# program, and a capture of what a command printed and sent.
load $::env(KELQ_PIC_TASKS_LIB)
load $::env(KELQ_FLOWS_TEST_LIB) Kelq_flows_test

source [file join [file dirname [info script]] .. common solution_helpers.tcl]

# gdb hangs with the sanitizer runtimes that an instrumented test run
# preloads into every program it starts.
testConstraint gdb [expr {[auto_execok gdb] ne "" &&
                          ![string match *libasan* [expr {[info exists ::env(LD_PRELOAD)] ? $::env(LD_PRELOAD) : ""}]]}]

set ::fixtures [file join [file dirname [info script]] fixtures]
set ::device nimbra:tk200:quad_dma:1.0
# The flows' refusal when the solution has no device; the property
# tests carry out what it says.
set ::noDevice "Solution 'sol' has no device. Set one with: set_property dsas VBNV \[korvane::current_solution\].\
 VBNV is vendor:board:name:version, where a field may be '*' and several VBNVs are separated by ';'\
 (the first device they match is the solution's); korvane::debug::get_dsas lists the devices.\
 dsas is a hidden property: list_property does not show it."

# The fixture: a solution "sol" with the fixture host program (two C++
# sources, a header and the OpenCL C file it loads), an OpenCL C kernel
# vadd and a C kernel scale, and a binary bin1 with one compute unit of
# each. The device is set through the model.
proc flowSolution {} {
  file mkdir src
  foreach f [glob -directory $::fixtures *] { file copy -force $f src }
  korvane::create_solution -quiet -name sol -force
  kelqflows::set_device $::device
  korvane::add_files -quiet [list src/host_main.cpp src/host_util.cpp src/host_util.h src/vadd.cl]
  set ::kv [korvane::create_kernel -quiet -type clc vadd]
  korvane::add_files -quiet -kernel $::kv src/vadd.cl
  set ::ks [korvane::create_kernel -quiet -type c scale]
  korvane::add_files -quiet -kernel $::ks src/scale.cpp
  set ::bin [korvane::create_opencl_binary -quiet bin1]
  korvane::create_compute_unit -quiet -opencl_binary $::bin -kernel $::kv -name cu1
  korvane::create_compute_unit -quiet -opencl_binary $::bin -kernel $::ks -name cu2
  return
}

proc flowDir {flow} { file join $::scratch sol build $flow }

# Runs script; returns {code result printedLines messages}, the messages
# as {id level args printed} from kelqflows::messages.
proc run {script} {
  kelqflows::clear
  lassign [capture::collect $script] code res text
  return [list $code $res [split [string trimright $text \n] \n] [kelqflows::messages]]
}

# The ids of messages, in order.
proc ids {messages} { lmap m $messages { lindex $m 0 } }

proc readFile {path} {
  set f [open $path rb]
  set text [read $f]
  close $f
  return $text
}
