# The fixed cost of a command with three options against a no-op C command
# given the same words. Run with the tool shell:
#   build-rel/host/shell/kelq bench/command_overhead.tcl NOOP_LIB ?CALLS? ?ROUNDS?
lassign $argv noopLib calls rounds
if {$calls eq ""} { set calls 20000 }
if {$rounds eq ""} { set rounds 7 }
load $noopLib Kelq_bench_noop

set dir [file join [pwd] [format "bench-cmd-%d" [pid]]]
file delete -force $dir
korvane::create_solution -name s -dir $dir
set h [file join $dir host.cpp]
close [open $h w]
korvane::add_files $h
set k [korvane::create_kernel k -type c]
set bin [korvane::create_opencl_binary b]
korvane::create_compute_unit -opencl_binary $bin -kernel $k -name cu

proc median {values} { lindex [lsort -real $values] [expr {[llength $values] / 2}] }

# Each script is timed in a proc so both run as compiled bytecode.
set cases {
  {get_compute_units} {korvane::get_compute_units -of_object b -quiet cu}
  {get_files -host}   {korvane::get_files -host -quiet}
}
foreach {label script} $cases {
  proc real {n} "for {set i 0} {\$i < \$n} {incr i} { $script }"
  proc noop {n} "for {set i 0} {\$i < \$n} {incr i} { bench::noop [lrange $script 1 end] }"
  real 100; noop 100
  set r {}; set b {}
  for {set k 0} {$k < $rounds} {incr k} {
    lappend r [lindex [time {real $calls}] 0]
    lappend b [lindex [time {noop $calls}] 0]
  }
  set rt [expr {[median $r] * 1000.0 / $calls}]
  set bt [expr {[median $b] * 1000.0 / $calls}]
  puts [format "%-20s %8.0f ns/call  noop %6.0f ns/call  ratio %5.1f" $label $rt $bt [expr {$rt / $bt}]]
}
file delete -force $dir
