# The time of `korvane::current_solution` (one call: the task manager's
# work between commands and little else) while Tcl holds MANY file objects
# of the open solution, against while it holds FEW of them; median of REPS
# runs of CALLS calls each. Run with the tool shell:
#   build-rel/host/shell/kelq bench/held_objects.tcl ?MANY? ?FEW? ?CALLS? ?REPS?
source [file join [file dirname [info script]] common.tcl]
lassign $argv many few calls reps
if {$many eq ""} { set many 100000 }
if {$few eq ""} { set few 1000 }
if {$calls eq ""} { set calls 2000 }
if {$reps eq ""} { set reps 5 }

set work [workDir held]
set names [makeFiles $work/src $many]
korvane::create_solution -quiet -name s -dir $work/sol
korvane::add_files -quiet $names
unset names

proc calls {n} {
  for {set i 0} {$i < $n} {incr i} { korvane::current_solution }
}
# Median time per call over reps runs, after a run that lets what Tcl no
# longer holds go back.
proc perCall {calls reps} {
  calls [expr {$calls * 4}]
  set t {}
  for {set r 0} {$r < $reps} {incr r} { lappend t [usec { calls $calls }] }
  expr {double([median $t]) / $calls}
}

# With collections off a listing hands out one Tcl object per file, each
# held by the native cache: the first FEW files, then all of them.
set_param tcl.disableCollections true
set held [lrange [korvane::get_files -quiet] 0 [expr {$few - 1}]]
set tFew [perCall $calls $reps]
set held [lrange [korvane::get_files -quiet] 0 end]
set tMany [perCall $calls $reps]
report "current_solution, $many objects held vs $few" [showTime $tMany 1 call] [showTime $tFew 1 call] \
  [expr {$tMany / $tFew}] "<= 2x"
unset held
set_param tcl.disableCollections false
file delete -force $work
