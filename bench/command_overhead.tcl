# The fixed cost of a command with three options against a no-op C command
# given the same words. Run with the tool shell:
#   build-rel/host/shell/kelq bench/command_overhead.tcl NOOP_LIB ?CALLS? ?ROUNDS?
source [file join [file dirname [info script]] common.tcl]
lassign $argv noopLib calls rounds
if {$calls eq ""} { set calls 5000 }
if {$rounds eq ""} { set rounds 21 }
load $noopLib Kelq_bench_noop

set dir [workDir cmd]
korvane::create_solution -quiet -name s -dir $dir
set h [file join $dir host.cpp]
close [open $h w]
korvane::add_files -quiet $h
set k [korvane::create_kernel k -type c]
set bin [korvane::create_opencl_binary b]
korvane::create_compute_unit -opencl_binary $bin -kernel $k -name cu

# Each script is timed in a proc so both run as compiled bytecode; the
# rounds alternate between the two. The ratio is the median of the rounds'
# ratios, with the lowest and the highest.
set cases {
  {get_compute_units -of_object b -quiet cu} {korvane::get_compute_units -of_object b -quiet cu}
  {get_files -host -quiet}                   {korvane::get_files -host -quiet}
}
foreach {label script} $cases {
  proc real {n} "for {set i 0} {\$i < \$n} {incr i} { $script }"
  proc noop {n} "for {set i 0} {\$i < \$n} {incr i} { bench::noop [lrange $script 1 end] }"
  real 100; noop 100
  lassign [interleavedRatios $rounds {real $calls} {noop $calls}] rt bt ratio low high
  report $label [showTime $rt $calls call] [showTime $bt $calls call] [spreadRatio $ratio $low $high] "<= 10x"
}
file delete -force $dir
